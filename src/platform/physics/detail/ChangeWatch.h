#pragma once
// Chooses which colliders to check each step for changes made by code (moved, reshaped, turned
// into or out of a trigger). The core gives no signal for those, and reading every collider's
// scattered object each step would cost more than the step itself, so:
//   - colliders on a body, static colliders near a moving body (in a Box2D contact with one)
//     and static colliders that changed lately are checked every step;
//   - every other static collider is checked at least once every kSweepSteps steps.
// A far-away static collider moved by code is thus noticed within kSweepSteps steps.
// Private to the module.
#include <cstdint>
#include <vector>

#include "platform/physics/detail/Slots.h"

namespace tl::detail {

class ChangeWatch {
public:
    static constexpr std::size_t kSweepSteps = 8;
    static constexpr std::uint64_t kHotSteps = 120;  // a changed static stays watched this long

    /// Colliders were built or freed: the lists are redone before the next check.
    void restructure() { stale_ = true; }
    /// Starts a new list of static colliders near moving bodies.
    void clearNear() { near_.clear(); }
    void near(std::uint32_t slot) { near_.push_back(slot); }
    /// The slots to check this step (repeats allowed); call once per step.
    const std::vector<std::uint32_t>& due(const std::vector<ColliderSlot>& slots);
    /// The slot's collider had changed: follow it every step for a while.
    void changed(std::uint32_t slot) { hot_.push_back({slot, step_ + kHotSteps}); }

private:
    struct Hot {
        std::uint32_t slot;
        std::uint64_t until;
    };
    std::vector<std::uint32_t> riders_, statics_, near_, due_;
    std::vector<Hot> hot_;
    std::size_t cursor_ = 0;
    std::uint64_t step_ = 0;
    bool stale_ = true;
};

}  // namespace tl::detail
