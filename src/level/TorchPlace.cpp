/*
 * Makes the player an offer through two fields of their PlayerCanvas: canPlaceTorch says that a
 * torch can be placed and torchSup says on which support. The trigger callbacks write and clear
 * both, switching the support's look along with them, and PlaceTorch ends the exchange by turning
 * off the trigger and this component.
 */
#include "level/TorchPlace.h"

#include "level/Toggles.h"
#include "platform/physics/BoxCollider.h"
#include "player/PlayerCanvas.h"

namespace tl {

namespace {

PlayerCanvas* playerOf(Collider& other) {
    GameObject& o = other.gameObject();
    return o.tag() == "Player" ? o.getComponent<PlayerCanvas>() : nullptr;
}

}  // namespace

void TorchPlace::describe(TypeBuilder<TorchPlace>& t) {
    t.field("active", &TorchPlace::active)
        .field("torchSprite", &TorchPlace::torchSprite)
        .field("ps", &TorchPlace::ps)
        .field("light1", &TorchPlace::light1)
        .field("posLight", &TorchPlace::posLight);
    t.op("PlaySound", &TorchPlace::PlaySound).op("PlaceTorch", &TorchPlace::PlaceTorch);
}

void TorchPlace::start() {
    anim_ = gameObject().getComponent<Animator>();
    render_ = gameObject().getComponent<SpriteRenderer>();
    source_ = gameObject().getComponent<AudioSource>();
    // Kept before any preview replaces it, so that leaving the trigger can put the bare support's
    // look back.
    if (render_) supportSprite_ = render_->sprite;
    if (!active && anim_) anim_->setEnabled(false);
}

void TorchPlace::onTriggerStay(Collider& other) {
    PlayerCanvas* canvas = playerOf(other);
    // Checked on every stay, so a torch gained while already inside the trigger still brings the
    // offer up.
    if (!canvas || canvas->torchCount <= 0) return;
    canvas->canPlaceTorch = true;
    canvas->torchSup = &gameObject();
    show(torchSprite);
    setActive(ps, true);
}

void TorchPlace::onTriggerExit(Collider& other) {
    PlayerCanvas* canvas = playerOf(other);
    // The torch count is not asked here: the offer must be withdrawn even when the last torch has
    // just been used.
    if (!canvas) return;
    canvas->canPlaceTorch = false;
    canvas->torchSup = nullptr;
    show(supportSprite_);
    setActive(ps, false);
}

void TorchPlace::PlaySound() {
    if (source_) source_->play();
}

void TorchPlace::PlaceTorch() {
    show(torchSprite);
    if (anim_) {
        // start switched the animator off unless active was set, so it is enabled before it is
        // given its state.
        anim_->setEnabled(true);
        anim_->setBool("Placed", true);
    }
    setActive(light1, true);
    if (auto* trigger = gameObject().getComponent<BoxCollider>()) trigger->setEnabled(false);
    setActive(ps, false);
    setActive(posLight, false);
    setEnabled(false);
}

void TorchPlace::show(const SpriteHandle& sprite) {
    if (render_) render_->sprite = sprite;
}

}  // namespace tl
