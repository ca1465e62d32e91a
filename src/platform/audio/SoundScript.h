#pragma once
// A parsed sound description (the text format is described in Synth.h): the sound-wide settings
// and each voice with its notes. Produced by parseSoundScript, rendered by renderSound.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tl {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

/// Per note: attack, decay and release in seconds, sustain level 0..1.
struct Envelope {
    float attack = 0.005f, decay = 0, sustain = 1, release = 0.01f;
};

/// One pitch sounding from start for length, both in beats.
struct SynthNote {
    double start = 0, length = 0;
    double frequency = 0;  // Hz
};

struct SynthVoice {
    std::string name;
    int line = 0;  // where the voice begins, for messages
    Wave wave = Wave::Sine;
    float duty = 0.5f;  // square only: part of the period spent high
    Envelope envelope;
    float volume = 1;
    float gate = 1;     // part of a note's length it is held before its release
    float slide = 0;    // semitones each note glides while held
    float lowpass = 0;  // cut-off in Hz; 0 is off
    float highpass = 0;
    std::vector<SynthNote> notes;
    double beats = 0;   // length of the sequence, rests included
};

struct SoundDesc {
    double tempo = 60;  // beats per minute
    float volume = 1;
    std::uint32_t seed = 1;
    double length = 0;  // seconds; 0 lets the notes decide
    bool loop = false;
    std::vector<SynthVoice> voices;
};

/// The longest sound the synthesizer renders, in seconds.
inline constexpr double kMaxSoundSeconds = 300;

/// Seconds the sound lasts: its length if given; for a loop its longest voice's sequence; else
/// until the last release has ended, and at least the longest sequence (trailing rests count).
double soundLength(const SoundDesc& d);

struct SoundParse {
    SoundDesc sound;
    /// Empty on success; otherwise "file:line: what is wrong; what was expected".
    std::string error;
};

/// Parses a sound description; file names the text in messages.
SoundParse parseSoundScript(std::string_view text, std::string_view file);

}  // namespace tl
