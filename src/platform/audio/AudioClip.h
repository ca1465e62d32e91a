#pragma once
// A sound clip: PCM samples at the engine rate, shared and immutable once made.
#include <cstddef>
#include <string>
#include <vector>

namespace tl {

// Declared by the core's FieldType.h, which needs GameObject complete; repeated so that this
// header stays light.
template <class T>
struct AssetKind;

/// Every clip and the output device run at this rate (samples per second).
inline constexpr int kAudioRate = 44100;

struct AudioClip {
    /// Where the clip came from (its file), for logs and the headless record.
    std::string name;
    /// 1 (mono) or 2 (stereo, samples interleaved left, right).
    int channels = 1;
    /// Samples from -1 to 1.
    std::vector<float> samples;

    /// Sample frames (one sample per channel each).
    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    /// Length in seconds.
    double length() const { return static_cast<double>(frames()) / kAudioRate; }
};

}  // namespace tl

template <>
struct tl::AssetKind<tl::AudioClip> {
    static constexpr const char* name = "sound";
};
