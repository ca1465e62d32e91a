// Reading sound descriptions: what is accepted, and the message for each broken one.
#include <gtest/gtest.h>

#include "platform/audio/SoundLoader.h"
#include "platform/audio/SoundScript.h"

namespace tl::test {
namespace {

// Feeds short texts to the parser and compares either the notes it produces or the start of its
// error message. The accepted text goes through parseSoundScript, which exposes voices and notes
// in beats. The broken ones go through parseSound, which also covers limits on the finished sound,
// and a missing file goes through loadSound. The accepted text has CRLF line ends and a '#' both
// as a comment and inside the pitch C#4, so the two uses must be told apart.
TEST(SoundScript, ReadsNotesChordsRepeatsStepsAndComments) {
    const SoundParse p = parseSoundScript(
        "# a comment line\r\n"
        "tempo 120   # two beats a second\r\n"
        "voice lead\r\n"
        "  step 0.5\r\n"
        "  notes C#4 Db4:1 r x2\r\n"
        "  notes A4+C5:2\r\n",
        "lead.sound");
    // The two ASSERT lines guard the indexing of voices[0] below.
    ASSERT_EQ(p.error, "");
    ASSERT_EQ(p.sound.voices.size(), 1u);
    const SynthVoice& v = p.sound.voices[0];
    EXPECT_EQ(v.name, "lead");
    EXPECT_EQ(p.sound.tempo, 120);
    // Without a length a note or rest takes the step: 0.5 for C#4, 1 for Db4 and 0.5 for r make 2
    // beats. x2 doubles that to 4, and the chord adds 2, giving 6.
    EXPECT_DOUBLE_EQ(v.beats, 2 * 2.0 + 2);
    // Two notes in each of two passes and two in the chord; the rest takes time but adds no note.
    ASSERT_EQ(v.notes.size(), 6u);
    // C#4 lies 8 semitones below A4: 440 * 2^(-8/12) is about 277.18.
    EXPECT_NEAR(v.notes[0].frequency, 277.18, 0.01);
    EXPECT_EQ(v.notes[1].frequency, v.notes[0].frequency) << "C#4 and Db4 are one key";
    EXPECT_DOUBLE_EQ(v.notes[1].start, 0.5);
    EXPECT_DOUBLE_EQ(v.notes[2].start, 2.0) << "the line again";
    EXPECT_DOUBLE_EQ(v.notes[4].start, 4.0);
    EXPECT_DOUBLE_EQ(v.notes[5].start, 4.0) << "a chord starts its notes together";
    // The ":2" after the chord sets the length of its notes, not a start offset.
    EXPECT_DOUBLE_EQ(v.notes[5].length, 2.0);
}

TEST(SoundScript, BrokenDescriptionsSayWhereAndWhatWasExpected) {
    struct Case {
        // A null-terminated text, and the beginning of the message it must give; long messages are
        // cut off here at a telling point.
        const char* text;
        const char* error;
    };
    // Line numbers count from 1, and faults of the sound as a whole carry none. A fault in a line
    // is reported ahead of missing notes or voices: "loop 1" complains of its words although there
    // is no voice either. A voice without notes is reported at the line that began it. In the last
    // case 1000 beats repeated 1000 times, at one beat a second, make 1000000 s.
    const Case cases[] = {
        {"", "t.sound: no voice; a sound needs a 'voice' line and its 'notes'"},
        {"# nothing but words\n", "t.sound: no voice"},
        {"wave sine", "t.sound:1: 'wave' belongs to a voice; start one with 'voice NAME' first"},
        {"voice\nnotes A4\ntempo 90", "t.sound:3: 'tempo' belongs before the first voice"},
        {"voice\nfilter 100", "t.sound:2: unknown statement 'filter'; expected one of voice, wave, envelope, volume,"},
        {"tempo fast\nvoice\nnotes A4", "t.sound:1: tempo: expected a number from 1 to 1000, got 'fast'"},
        {"tempo 0\nvoice\nnotes A4", "t.sound:1: tempo: expected a number from 1 to 1000, got '0'"},
        {"loop 1", "t.sound:1: wrong number of words after 'loop'; expected: loop"},
        {"seed -1", "t.sound:1: seed: expected a whole number from 0, got '-1'"},
        {"length 400", "t.sound:1: length: expected a number above 0, at most 300, got '400'"},
        {"voice a\nvoice b\nnotes A4", "t.sound:1: voice 'a' has no notes; expected a 'notes' line after it"},
        {"voice\nwave sinus", "t.sound:2: unknown wave 'sinus'; expected sine, square, triangle, saw or noise"},
        {"voice\nwave square 1", "t.sound:2: square duty: expected a number between 0 and 1, got '1'"},
        {"voice\nwave sine 0.5", "t.sound:2: only the square wave takes a duty"},
        {"voice\nenvelope 0.1 0.1", "t.sound:2: wrong number of words after 'envelope'; expected: envelope ATTACK"},
        {"voice\nenvelope 0 0 2 0", "t.sound:2: envelope sustain: expected a number from 0 to 1, got '2'"},
        {"voice\nvolume 1\nvolume 2", "t.sound:3: 'volume' is given twice in this voice"},
        {"voice\ngate 0", "t.sound:2: gate: expected a number above 0, at most 1, got '0'"},
        {"voice\nlowpass 30000", "t.sound:2: lowpass: expected a number between 0 and 22050, got '30000'"},
        {"voice\nnotes", "t.sound:2: wrong number of words after 'notes'; expected: notes TOKEN... [xN]"},
        {"voice\nnotes H4", "t.sound:2: 'H4' is not a pitch; expected a note like C4, D#5 or Bb3"},
        {"voice\nnotes a4", "t.sound:2: 'a4' is not a pitch"},
        {"voice\nnotes C10", "t.sound:2: 'C10' is not a pitch"},
        {"voice\nnotes C4+", "t.sound:2: '' is not a pitch"},
        {"voice\nnotes 30000hz", "t.sound:2: frequency in hz: expected a number between 0 and 22050, got '30000'"},
        {"voice\nnotes A4:0", "t.sound:2: note length in beats: expected a number above 0, at most 1000, got '0'"},
        {"voice\nnotes A4:half", "t.sound:2: note length in beats: expected a number"},
        {"voice\nnotes A4 x0", "t.sound:2: repeat: expected x and a whole number from 1 to 1000, got 'x0'"},
        {"voice\nnotes A4:1000 x1000", "t.sound: the sound would last 1000000.0 s; at most 300 s are allowed"},
    };
    for (const Case& c : cases) {
        const SoundLoad load = parseSound(c.text, "t.sound");
        EXPECT_FALSE(load) << c.text;
        // rfind with position 0 can match only at the very start, so this is a prefix test.
        EXPECT_EQ(load.error.rfind(c.error, 0), 0u) << "for:\n" << c.text << "\ngot: " << load.error;
    }
}

TEST(SoundScript, AMissingFileIsAnErrorNamingIt) {
    const SoundLoad load = loadSound("no/such/file.sound");
    EXPECT_FALSE(load);
    // Here the whole message is compared, including the system's wording for a file that does not
    // exist.
    EXPECT_EQ(load.error, "no/such/file.sound: cannot read the sound: No such file or directory");
}

}  // namespace
}  // namespace tl::test
