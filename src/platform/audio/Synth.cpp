#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tl {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kRate = kAudioRate;

/// xorshift32: small, fast and the same everywhere, so noise renders identically on every run.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) {
        if (state_ == 0) state_ = 1;
    }
    /// A value from -1 to 1.
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ / 2147483647.5 - 1.0);
    }

private:
    std::uint32_t state_;
};

// PolyBLEP: smooths the jump of a square or saw at phase 0 over one sample, against aliasing.
double blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// One cycle of a periodic wave at phase p in [0, 1), dt the phase step of this sample.
double oscillator(Wave w, double p, double dt, double duty) {
    switch (w) {
        case Wave::Sine: return std::sin(kTwoPi * p);
        case Wave::Square: {
            double falls = p - duty;
            if (falls < 0) falls += 1;
            return (p < duty ? 1.0 : -1.0) + blep(p, dt) - blep(falls, dt);
        }
        case Wave::Triangle: {
            double q = p + 0.25;  // starts at 0, rising
            if (q >= 1) q -= 1;
            return 1 - 4 * std::fabs(q - 0.5);
        }
        case Wave::Saw: {
            double q = p + 0.5;  // starts at 0, rising
            if (q >= 1) q -= 1;
            return 2 * q - 1 - blep(q, dt);
        }
        case Wave::Noise: return 0;  // drawn by the caller
    }
    return 0;
}

// Level of a note t seconds after it began, held for `held` seconds.
double envelopeAt(const Envelope& e, double t, double held) {
    auto holding = [&](double u) {
        if (u < e.attack) return u / e.attack;
        u -= e.attack;
        if (u < e.decay) return 1 - (1 - e.sustain) * u / e.decay;
        return static_cast<double>(e.sustain);
    };
    if (t < held) return holding(t);
    if (e.release <= 0) return 0;
    const double r = (t - held) / e.release;
    return r < 1 ? holding(held) * (1 - r) : 0;
}

// Adds one note into the voice buffer; past the end it wraps for a loop, or is cut.
void renderNote(const SynthVoice& v, const SynthNote& n, double beat, bool loop, Noise& noise,
                std::vector<float>& out) {
    const auto size = static_cast<std::int64_t>(out.size());
    const auto first = static_cast<std::int64_t>(std::llround(n.start * beat * kRate));
    const double held = n.length * beat * v.gate;
    const auto count = static_cast<std::int64_t>(std::ceil((held + v.envelope.release) * kRate));
    double phase = 0, hold = 1;
    float value = 0;
    for (std::int64_t i = 0; i < count; ++i) {
        std::int64_t at = first + i;
        if (at >= size) {
            if (!loop || size == 0) break;
            at %= size;
        }
        const double t = static_cast<double>(i) / kRate;
        double f = n.frequency;
        if (v.slide != 0 && held > 0) f *= std::exp2(v.slide * std::min(t / held, 1.0) / 12.0);
        const double dt = f / kRate;
        double s;
        if (v.wave == Wave::Noise) {
            hold += std::min(2 * dt, 1.0);
            if (hold >= 1) {
                hold -= std::floor(hold);
                value = noise.next();
            }
            s = value;
        } else {
            s = oscillator(v.wave, phase, dt, v.duty);
            phase += dt;
            phase -= std::floor(phase);
        }
        out[static_cast<std::size_t>(at)] += static_cast<float>(s * envelopeAt(v.envelope, t, held));
    }
}

// One-pole low-pass (or its complement, high-pass) over the buffer. For a loop the filter runs
// over it once to settle, so the start continues from the end without a seam.
void filter(std::vector<float>& buf, double cutoff, bool high, bool loop) {
    const double a = 1 - std::exp(-kTwoPi * cutoff / kRate);
    double low = 0;
    if (loop)
        for (float x : buf) low += a * (x - low);
    for (float& x : buf) {
        low += a * (x - low);
        x = static_cast<float>(high ? x - low : low);
    }
}

}  // namespace

std::size_t soundFrames(const SoundDesc& d) { return static_cast<std::size_t>(std::llround(soundLength(d) * kRate)); }

std::vector<float> renderSamples(const SoundDesc& d, std::stop_token stop) {
    const std::size_t frames = soundFrames(d);
    std::vector<float> out(frames, 0.0f);
    const double beat = 60.0 / d.tempo;
    std::vector<float> voice(frames);
    for (std::size_t k = 0; k < d.voices.size(); ++k) {
        const SynthVoice& v = d.voices[k];
        std::fill(voice.begin(), voice.end(), 0.0f);
        Noise noise(d.seed + static_cast<std::uint32_t>(k) * 7919u);
        for (const SynthNote& n : v.notes) {
            if (stop.stop_requested()) return {};
            renderNote(v, n, beat, d.loop, noise, voice);
        }
        if (v.highpass > 0) filter(voice, v.highpass, true, d.loop);
        if (v.lowpass > 0) filter(voice, v.lowpass, false, d.loop);
        for (std::size_t i = 0; i < frames; ++i) out[i] += voice[i] * v.volume;
    }
    for (float& s : out) s = std::clamp(s * d.volume, -1.0f, 1.0f);
    return out;
}

AudioClip renderSound(const SoundDesc& d, std::string name) {
    AudioClip clip;
    clip.name = std::move(name);
    clip.channels = 1;
    clip.samples = renderSamples(d);
    return clip;
}

}  // namespace tl
