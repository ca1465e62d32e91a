/*
 * Slows the player on entering a patch and undoes it on leaving, with the patches sharing their
 * state through a look at each other's holds_. With a speed of 4, the first patch stores 4 and
 * sets 1; an overlapping second copies the stored 4 and slows nothing. Whichever is left last puts
 * 4 back.
 */
#include "level/Quicksand.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "player/PlayerCanvas.h"
#include "player/PlayerMovement.h"

namespace tl {

const Quicksand* Quicksand::otherHolder() const {
    // Only at a contact's begin or end, never each frame: a look over the patches is cheap enough.
    for (const Quicksand* q : world().findObjectsOfType<Quicksand>())
        if (q != this && q->holds_) return q;
    return nullptr;
}

// Clip 1 is the quicksand's and clip 0 the normal one; with too few clips the source is left as it
// was.
void Quicksand::footsteps(GameObject& player, std::size_t clip) {
    auto* movement = player.getComponent<PlayerMovement>();
    auto* source = player.getComponent<AudioSource>();
    if (!movement || !source || clip >= movement->playerClips.size()) return;
    source->setClip(movement->playerClips[clip]);
    source->play();
}

void Quicksand::onTriggerEnter(Collider& other) {
    GameObject& player = other.gameObject();
    auto* movement = player.getComponent<PlayerMovement>();
    if (player.tag() != "Player" || !movement || holds_) return;
    holds_ = true;
    if (const Quicksand* holder = otherHolder()) {
        // Reading movement->speed here would store the slowed value, and leaving this patch last
        // would then restore that.
        playerSpeed_ = holder->playerSpeed_;  // already slowed by that patch
        return;
    }
    footsteps(player, 1);
    playerSpeed_ = movement->speed;
    movement->speed *= kSpeedFactor;
    if (auto* anim = player.getComponentInChildren<Animator>()) anim->speed *= kAnimationFactor;
    if (auto* canvas = player.getComponent<PlayerCanvas>()) canvas->Slowed();
}

void Quicksand::onTriggerExit(Collider& other) {
    GameObject& player = other.gameObject();
    auto* movement = player.getComponent<PlayerMovement>();
    if (player.tag() != "Player" || !movement || !holds_) return;
    holds_ = false;
    if (otherHolder()) return;  // still wading in another patch
    footsteps(player, 0);
    movement->speed = playerSpeed_;
    // Multiplied by 0.5 on the way in, so dividing by the same factor brings it back without
    // storing it.
    if (auto* anim = player.getComponentInChildren<Animator>()) anim->speed /= kAnimationFactor;
    if (auto* canvas = player.getComponent<PlayerCanvas>()) canvas->slowed = false;
}

}  // namespace tl
