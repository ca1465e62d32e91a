/*
 * Picks the colliders to check in one step by joining four sources: those on bodies, those near
 * bodies, those changed lately and a rotating share of the statics.
 */
#include "platform/physics/detail/ChangeWatch.h"

#include <algorithm>

namespace tl::detail {

const std::vector<std::uint32_t>& ChangeWatch::due(const std::vector<ColliderSlot>& slots) {
    ++step_;
    if (stale_) {
        riders_.clear();
        statics_.clear();
        for (std::uint32_t i = 0; i < slots.size(); ++i)
            if (slots[i].collider) (slots[i].body >= 0 ? riders_ : statics_).push_back(i);
        stale_ = false;
    }
    due_ = riders_;
    due_.insert(due_.end(), near_.begin(), near_.end());
    if (!hot_.empty()) {
        // A change noted at step 10 has until = 130: it is still listed at step 130 and dropped at
        // 131.
        hot_.erase(std::remove_if(hot_.begin(), hot_.end(), [&](const Hot& h) { return h.until < step_; }), hot_.end());
        for (const Hot& h : hot_) due_.push_back(h.slot);
    }
    const std::size_t n = statics_.size();
    // The share rounds up so that 8 steps cover the whole list: 17 statics give (17 + 7) / 8 = 3 a
    // step, 24 checks in 8 steps.
    for (std::size_t k = 0, share = (n + kSweepSteps - 1) / kSweepSteps; k < share; ++k) {
        if (cursor_ >= n) cursor_ = 0;
        due_.push_back(statics_[cursor_++]);
    }
    return due_;
}

}  // namespace tl::detail
