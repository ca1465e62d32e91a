#pragma once
// Conversions between linear gains, slider volumes and decibels.
#include <cmath>

namespace tl {

/// At or below this level a gain is silence.
inline constexpr float kSilentDecibels = -80.0f;

/// Linear gain of a level in decibels: 0 dB is 1, -6.02 dB about 0.5, -80 dB or below (and -inf) 0.
inline float decibelsToGain(float dB) {
    if (!(dB > kSilentDecibels)) return 0.0f;
    return std::pow(10.0f, dB / 20.0f);
}

/// A slider volume (1 is full volume) in decibels: 20 x log10(v), unclamped; 0 gives -inf.
inline float volumeToDecibels(float v) { return 20.0f * std::log10(v); }

}  // namespace tl
