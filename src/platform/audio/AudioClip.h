#pragma once
// A sound clip: PCM samples at the engine rate, shared and immutable once made.
//
// A clip the synthesizer renders in the background (SoundRenderer) is handed out before its
// samples exist: its name, channels and length are known from the description at once, its
// samples arrive later through `pending`. Everything that only keeps time (the audio system, the
// headless recorder) needs nothing more, so a game runs the same whether rendering has finished
// or not; what needs the samples (the device) asks ready() and waits for them to arrive.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tl {

// Declared by the core's FieldType.h, which needs GameObject complete; repeated so that this
// header stays light.
template <class T>
struct AssetKind;

/// Every clip and the output device run at this rate (samples per second).
inline constexpr int kAudioRate = 44100;

/// Samples still being made on another thread. The maker calls fulfil() once; any thread may
/// ask ready() or wait(). A job given up (the renderer shut down) is fulfilled with no samples:
/// the clip then reads as silence rather than leaving anyone waiting.
class PendingSamples {
public:
    explicit PendingSamples(std::size_t frames) : frames_(frames) {}
    /// Sample frames the clip will have.
    std::size_t frames() const { return frames_; }
    /// The samples, or nullptr while they are still being made.
    const std::vector<float>* ready() const { return done_.load(std::memory_order_acquire) ? &samples_ : nullptr; }
    /// The samples, blocking until they are there.
    const std::vector<float>& wait() const;
    /// Hands over the samples (frames() of them per channel, or none for a job given up); once.
    void fulfil(std::vector<float> samples);

private:
    const std::size_t frames_;
    std::vector<float> samples_;
    std::atomic<bool> done_{false};
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
};

struct AudioClip {
    /// Where the clip came from (its file), for logs and the headless record.
    std::string name;
    /// 1 (mono) or 2 (stereo, samples interleaved left, right).
    int channels = 1;
    /// Samples from -1 to 1; empty on a clip whose samples are pending.
    std::vector<float> samples;
    /// Set on a clip rendered in the background: its samples arrive there.
    std::shared_ptr<PendingSamples> pending;

    /// Sample frames (one sample per channel each); known at once, also while pending.
    std::size_t frames() const {
        if (pending) return pending->frames();
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    /// Length in seconds.
    double length() const { return static_cast<double>(frames()) / kAudioRate; }
    /// The samples, or nullptr while they are still being rendered.
    const std::vector<float>* ready() const { return pending ? pending->ready() : &samples; }
    /// The samples, waiting for the renderer if need be.
    const std::vector<float>& wait() const { return pending ? pending->wait() : samples; }
};

}  // namespace tl

template <>
struct tl::AssetKind<tl::AudioClip> {
    static constexpr const char* name = "sound";
};
