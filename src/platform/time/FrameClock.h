#pragma once
// The frame clock: real frame time, clamped, times the global time scale.
#include <algorithm>
#include <cstdint>

namespace tl {

class FrameClock {
public:
    /// Longest real frame time a frame may count; a long stall is not a long frame.
    float maxDelta = 0.1f;

    /// Global time scale, 0 while paused; survives scene loads.
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = std::max(0.0f, s); }

    /// Scaled seconds of this frame; what per-frame steps use.
    float deltaTime() const { return delta_; }
    /// Clamped real seconds of this frame, ignoring the time scale.
    float unscaledDeltaTime() const { return unscaled_; }
    /// Scaled game seconds since start.
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    /// Frames begun so far; the first frame is 1.
    std::uint64_t frame() const { return frame_; }

    /// Starts a frame that took realSeconds of wall-clock time.
    void advance(float realSeconds) {
        unscaled_ = std::clamp(realSeconds, 0.0f, maxDelta);
        delta_ = unscaled_ * timeScale_;
        time_ += delta_;
        unscaledTime_ += unscaled_;
        ++frame_;
    }

private:
    float timeScale_ = 1, delta_ = 0, unscaled_ = 0;
    double time_ = 0, unscaledTime_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace tl
