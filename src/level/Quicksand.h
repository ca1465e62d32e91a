#pragma once
// Quicksand: a player wading in walks at a quarter of their speed, their walking animation at
// half, with the quicksand footsteps and the slowed tint; out again, the speed they came in with
// comes back. Patches may overlap: the first one the player enters remembers the speed, and only
// leaving the last one restores it, so no order of steps in and out leaves a wrong speed behind.
//
// Callbacks: trigger enter and exit slow and restore the player who steps in and out.
#include "platform/core/GameObject.h"

namespace tl {

class Quicksand : public Component {
public:
    static constexpr float kSpeedFactor = 0.25f;
    static constexpr float kAnimationFactor = 0.5f;

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    /// The player is in this patch.
    bool holdsPlayer() const { return holds_; }
    /// The walking speed the player had before the quicksand slowed them.
    float playerSpeed() const { return playerSpeed_; }

    static void describe(TypeBuilder<Quicksand>&) {}

private:
    /// Another patch that holds the player, or nullptr.
    const Quicksand* otherHolder() const;
    static void footsteps(GameObject& player, std::size_t clip);

    float playerSpeed_ = 0;
    bool holds_ = false;
};

}  // namespace tl
