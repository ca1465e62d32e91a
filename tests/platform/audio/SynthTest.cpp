// The synthesizer: lengths, pitch, envelopes, wave shapes, noise and loops of rendered sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "platform/audio/SoundLoader.h"
#include "platform/audio/SoundScript.h"
#include "platform/audio/Synth.h"

namespace tl::test {
namespace {

// Renders small descriptions and measures the samples instead of comparing them with stored
// recordings. Each test calls render, cuts a time window with between, and reduces it to a number:
// sign changes for pitch, the peak for envelope level, the mean magnitude for wave shape. Expected
// values follow from arithmetic on the description, with tolerances for sampling. A parse error is
// reported here but does not stop the rendering.
AudioClip render(std::string_view text) {
    SoundParse p = parseSoundScript(text, "test.sound");
    EXPECT_EQ(p.error, "") << text;
    return renderSound(p.sound, "test.sound");
}

// Returns a view into the clip's samples, so the clip must outlive it. The end is clamped to the
// clip, but the start is not: from must lie within the clip and not after to.
std::span<const float> between(const AudioClip& c, double from, double to) {
    const auto a = static_cast<std::size_t>(from * kAudioRate);
    const auto b = std::min(c.samples.size(), static_cast<std::size_t>(to * kAudioRate));
    return std::span<const float>(c.samples).subspan(a, b - a);
}

// A sample of exactly 0 counts as positive, so touching zero from above is no crossing. A tone of
// f Hz crosses twice per period: 440 Hz for one second gives about 880.
int zeroCrossings(std::span<const float> s) {
    int n = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++n;
    return n;
}

// Gives 0 for an empty span.
float peak(std::span<const float> s) {
    float p = 0;
    for (float x : s) p = std::max(p, std::fabs(x));
    return p;
}

// The span must not be empty, as the sum is divided by its size. Summing in double keeps small
// samples from being lost against a large total.
float meanAbs(std::span<const float> s) {
    double sum = 0;
    for (float x : s) sum += std::fabs(x);
    return static_cast<float>(sum / static_cast<double>(s.size()));
}

TEST(Synth, LengthComesFromTheNotesTheReleaseTheLoopOrTheLengthStatement) {
    struct Case {
        const char* text;
        double seconds;
    };
    // Without a tempo one beat lasts one second, and the default release adds 0.01 s. At tempo 120
    // three steps make 1.5 s, and the last note's release ends within the rest. With gate 0.5 the
    // note is let go at 0.5 s and fades by 0.7 s, so the beat still sets the length at 1 s. At
    // tempo 240 eight notes take 2 s against 0.75 s for the other voice.
    const Case cases[] = {
        {"voice\nnotes A4", 1.01},                                          // one beat plus the release
        {"voice\nenvelope 0 0 1 0.5\nnotes A4", 1.5},                       // a long release rings on
        {"tempo 120\nvoice\nnotes A4 A4 r", 1.5},                           // trailing rests count
        {"voice\ngate 0.5\nenvelope 0 0 1 0.2\nnotes A4", 1.0},             // released early
        {"tempo 120\nloop\nvoice\nenvelope 0 0 1 2\nnotes A4 A4", 1.0},     // a loop is its sequence
        {"length 0.25\nvoice\nnotes A4:2", 0.25},
        {"tempo 240\nvoice a\nnotes A4 x8\nvoice b\nnotes C4:3", 2.01},     // the longest voice
    };
    for (const Case& c : cases) {
        const AudioClip clip = render(c.text);
        // Rounded to the nearest frame, because a product such as 1.01 * kAudioRate may fall just
        // below a whole number.
        EXPECT_EQ(clip.frames(), static_cast<std::size_t>(std::llround(c.seconds * kAudioRate))) << c.text;
        EXPECT_EQ(clip.channels, 1);
    }
}

TEST(Synth, PitchOfASineMatchesTheNote) {
    struct Case {
        const char* note;
        double hz;
    };
    const Case cases[] = {{"A4", 440}, {"C4", 261.626}, {"A#4", 466.164}, {"Bb4", 466.164},
                          {"E2", 82.407}, {"C8", 4186.01}, {"55hz", 55}};
    for (const Case& c : cases) {
        const AudioClip clip = render("voice\nnotes " + std::string(c.note) + ":1");
        // One second exactly, which leaves out the release tail.
        const int crossings = zeroCrossings(between(clip, 0, 1));
        EXPECT_NEAR(crossings, 2 * c.hz, 2) << c.note;
    }
}

TEST(Synth, SlideGlidesThePitchWhileTheNoteIsHeld) {
    const AudioClip clip = render("voice\nslide -12\nnotes A5:1");
    const int early = zeroCrossings(between(clip, 0, 0.1));
    const int late = zeroCrossings(between(clip, 0.9, 1.0));
    // The slide covers -12 semitones over the one-second note, so the pitch at time t is 880 *
    // 2^-t. The window's middle is t = 0.05, which gives about 850 Hz and 170 crossings in 0.1 s;
    // the late window gives about 91.
    EXPECT_NEAR(early, 2 * 880 * 0.1 * std::exp2(-0.05), 3);  // mean pitch over the window
    EXPECT_NEAR(late, 2 * 880 * 0.1 * std::exp2(-0.95), 3);
}

TEST(Synth, EnvelopeRisesDecaysSustainsAndReleases) {
    const AudioClip clip = render("voice\nenvelope 0.1 0.1 0.5 0.2\nnotes A4:1");
    struct Point {
        double t;
        float level;
    };
    // Attack and decay take 0.1 s each, then the level holds at 0.5 until the note ends at 1 s.
    // Halfway through the 0.2 s release it is 0.25, and with 0.01 s left it is 0.5 * 0.01 / 0.2 =
    // 0.025.
    const Point points[] = {{0.05, 0.5f}, {0.1, 1.0f}, {0.15, 0.75f}, {0.5, 0.5f}, {0.9, 0.5f},
                            {1.1, 0.25f}, {1.19, 0.025f}};
    for (const Point& p : points)  // the peak over a few periods around t
        EXPECT_NEAR(peak(between(clip, p.t - 0.0015, p.t + 0.0015)), p.level, 0.03) << "t=" << p.t;
    EXPECT_EQ(peak(between(clip, 1.2, 1.3)), 0.0f);

    // Let go during the attack, a note releases from the level it reached, without a jump.
    const AudioClip cut = render("voice\nenvelope 0.2 0 1 0.2\nnotes A4:0.1");
    // The note ends at 0.1 s, halfway up a 0.2 s attack, so the level is 0.5; a jump to the
    // sustain level would show as 1.
    EXPECT_NEAR(peak(between(cut, 0.0985, 0.1015)), 0.5f, 0.03);
    EXPECT_NEAR(peak(between(cut, 0.1485, 0.1515)), 0.375f, 0.03);  // a quarter of the way down
}

TEST(Synth, WaveShapesAndSquareDuty) {
    struct Case {
        const char* wave;
        float meanAbs, positive;  // mean |x| and the share of samples above 0
    };
    // For full-scale waves the mean magnitude is 2/pi, about 0.637, for a sine, 1 for a square and
    // 0.5 for a triangle or saw. The duty is the share of each period spent above zero.
    const Case cases[] = {{"sine", 0.637f, 0.5f}, {"square", 1, 0.5f}, {"square 0.25", 1, 0.25f},
                          {"triangle", 0.5f, 0.5f}, {"saw", 0.5f, 0.5f}};
    for (const Case& c : cases) {
        const AudioClip clip = render("voice\nwave " + std::string(c.wave) + "\nnotes 100hz:1");
        // Leaves out both ends of the note, where the envelope would lower the mean.
        const auto body = between(clip, 0.1, 0.9);
        const auto up = std::count_if(body.begin(), body.end(), [](float x) { return x > 0; });
        EXPECT_NEAR(meanAbs(body), c.meanAbs, 0.02) << c.wave;
        EXPECT_NEAR(static_cast<float>(up) / static_cast<float>(body.size()), c.positive, 0.01) << c.wave;
    }
}

TEST(Synth, NoiseIsTheSameOnEveryRunAndChangesWithTheSeed) {
    const char* sound = "seed 5\nvoice\nwave noise\nnotes 20000hz:0.5\nvoice\nwave noise\nnotes 20000hz:0.5";
    const AudioClip a = render(sound);
    const AudioClip b = render(sound);
    // Character 5 is the digit in "seed 5", so only the seed differs.
    const AudioClip c = render(std::string(sound).replace(5, 1, "6"));
    EXPECT_EQ(a.samples, b.samples);
    EXPECT_NE(a.samples, c.samples);
    const AudioClip single = render("seed 5\nvoice\nwave noise\nnotes 20000hz:0.5");
    // Values spread evenly from -1 to 1 would have a mean magnitude of 0.5, so 0.4 leaves a
    // margin.
    EXPECT_GT(meanAbs(between(single, 0.1, 0.4)), 0.4f) << "white noise fills the range";
    EXPECT_NE(a.samples, single.samples) << "each voice draws its own noise";
}

TEST(Synth, LowNoiseRumblesAndFiltersDampTheirStopBand) {
    auto roughness = [](const AudioClip& c) {  // mean step between samples: high for hiss
        const auto s = between(c, 0.1, 0.4);
        double sum = 0;
        for (std::size_t i = 1; i < s.size(); ++i) sum += std::fabs(s[i] - s[i - 1]);
        return sum / static_cast<double>(s.size());
    };
    // The unfiltered noise is the yardstick, so the limits below are ratios rather than absolute
    // levels.
    const double hiss = roughness(render("voice\nwave noise\nnotes 20000hz:0.5"));
    EXPECT_LT(roughness(render("voice\nwave noise\nnotes 100hz:0.5")), hiss / 20);
    EXPECT_LT(roughness(render("voice\nwave noise\nlowpass 500\nnotes 20000hz:0.5")), hiss / 10);
    // The tone lies at 100 Hz, a fiftieth of the highpass cutoff, so hardly anything may remain.
    const AudioClip hum = render("voice\nhighpass 5000\nnotes 100hz:1");
    EXPECT_LT(peak(between(hum, 0.2, 0.8)), 0.05f);
}

TEST(Synth, ALoopWrapsTailsRoundToItsStart) {
    // Half a second of rest, half a second of tone, then a 0.5 s release: 1.5 s when played once.
    // The loop lasts only the 1 s sequence, so the release has to land on the rest.
    const char* voice = "voice\nenvelope 0 0 1 0.5\nnotes r:0.5 A4:0.5";
    const AudioClip once = render(voice);
    const AudioClip looped = render(std::string("loop\n") + voice);
    EXPECT_NEAR(once.length(), 1.5, 1e-4);
    EXPECT_NEAR(looped.length(), 1.0, 1e-4);
    // Played once, the rest is silent, which shows that the sound found there in the loop is the
    // wrapped tail.
    EXPECT_EQ(peak(between(once, 0, 0.45)), 0.0f);
    // At 0.2 s into a 0.5 s release the level is 1 - 0.2 / 0.5 = 0.6.
    EXPECT_NEAR(peak(between(looped, 0.2, 0.21)), 0.6f, 0.03) << "the release, 0.2 s in, wrapped to the start";
}

TEST(Synth, TheTestSoundsLoad) {
    struct Case {
        const char* file;
        double seconds;
    };
    const Case cases[] = {{"pickup.sound", 0.34}, {"hurt.sound", 0.28}, {"tune.sound", 4.0}};
    for (const Case& c : cases) {
        const std::string path = std::string(TOMBLIGHT_SOURCE_DIR) + "/assets/audio/test/" + c.file;
        SoundLoad load = loadSound(path);
        // Stops the test on a failed load, as the next lines follow load.clip.
        ASSERT_TRUE(load) << load.error;
        EXPECT_EQ(load.clip->name, path);
        EXPECT_NEAR(load.clip->length(), c.seconds, 1e-4) << c.file;
        EXPECT_GT(peak(load.clip->samples), 0.1f) << c.file;
    }
}

}  // namespace
}  // namespace tl::test
