/*
 * Passes samples from the thread that makes them to their readers: fulfil fills the vector before
 * it sets the flag, so whoever sees the flag may read without the lock.
 */
#include "platform/audio/AudioClip.h"

namespace tl {

const std::vector<float>& PendingSamples::wait() const {
    if (const std::vector<float>* s = ready()) return *s;
    std::unique_lock lock(mutex_);
    arrived_.wait(lock, [this] { return done_.load(std::memory_order_acquire); });
    return samples_;
}

void PendingSamples::fulfil(std::vector<float> samples) {
    {
        std::lock_guard lock(mutex_);
        // A repeated call changes nothing, since readers may already hold a reference to the
        // vector.
        if (done_.load(std::memory_order_relaxed)) return;
        samples_ = std::move(samples);
        done_.store(true, std::memory_order_release);
    }
    arrived_.notify_all();
}

}  // namespace tl
