#pragma once
// The synthesizer: renders sound effects and music from text descriptions (.sound files under
// assets/audio/) at load time. Output is mono at kAudioRate and the same on every run.
//
// The format: one statement per line; a word starting with # begins a comment (C#4 is a note).
// Sound-wide statements come first; each "voice" line starts a voice, and the statements after
// it belong to that voice. The voices play at once and are mixed.
//
//   # Pick-up: two quick square notes, the second a fourth higher.
//   voice blip
//     wave square 0.25
//     envelope 0 0.05 0.6 0.08
//     notes B5:0.06 E6:0.2
//
//   # A looping tune: a lead in eighth notes over a filtered bass.
//   tempo 120
//   loop
//   voice lead
//     wave triangle
//     step 0.5
//     notes C5 E5 G5 E5 x2          # x2: the line twice
//     notes D5+F5:2 r:2             # a chord for two beats, then two beats of rest
//   voice bass
//     wave saw
//     lowpass 600
//     notes C3:2 G2:2 F2:2 G2:2
//
// Sound-wide statements (before the first voice, each at most once):
//   tempo BPM         beats per minute, default 60: a beat lasts a second, handy for effects
//   volume V          gain of the mix, 0 to 4, default 1; the mix is clipped to -1..1
//   seed N            seed of the noise, default 1
//   length SECONDS    cut or pad the sound to this length; default: until the last note dies away
//   loop              the sound repeats: it is as long as its longest voice's notes (rests
//                     included), and tails that ring past the end wrap round to the start
// Voice statements (after "voice [NAME]"); each may be given once per voice, except notes and step:
//   wave W [DUTY]     sine (default), square (DUTY between 0 and 1, default 0.5), triangle, saw,
//                     or noise: a new random value at twice the note's frequency, so low notes
//                     rumble and high ones hiss (20000hz is plain white noise)
//   envelope A D S R  attack, decay, release in seconds and sustain level 0..1 of every note;
//                     default 0.005 0 1 0.01
//   volume V          gain of the voice, 0 to 4, default 1
//   gate F            part of each note's length it is held before its release, (0, 1], default 1
//   slide SEMITONES   every note glides this far while held (negative: down), -48 to 48
//   lowpass HZ        one-pole low-pass filter on the voice
//   highpass HZ       one-pole high-pass filter on the voice
//   step BEATS        length of the notes written without one on the lines that follow, default 1
//   notes TOKEN...    adds notes to the voice in sequence; a last word xN plays the line N times
// A note token is PITCH[:BEATS]. PITCH is a note name C D E F G A B, optionally # or b, and an
// octave 0 to 9 (A4 is 440 Hz, C4 middle C); or a frequency such as 55hz; or several joined by +
// for a chord (C4+E4+G4); or r for a rest. BEATS is a number such as 2, 0.5 or 1.5.
// A sound may last at most kMaxSoundSeconds.
#include <cstddef>
#include <cstdint>
#include <stop_token>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundScript.h"

namespace tl {

/// Changes whenever the same description would render to other samples: rendered sounds are
/// cached under it (SoundCache), so a stale cache is never played. Bump it with any change here.
inline constexpr std::uint32_t kSynthVersion = 1;

/// Sample frames the sound renders to: its length at kAudioRate.
std::size_t soundFrames(const SoundDesc& d);
/// Renders a parsed sound into mono samples, soundFrames(d) of them. A stop request ends the
/// work early (between notes) with an empty result.
std::vector<float> renderSamples(const SoundDesc& d, std::stop_token stop = {});
/// Renders a parsed sound into a mono clip named name.
AudioClip renderSound(const SoundDesc& d, std::string name);

}  // namespace tl
