/*
 * Fires a short flash paid for with oil: FlashBut switches the collider and lights on, a delayed
 * DisableCol switches them off, and update counts down to the next permitted flash.
 */
#include "player/Flash.h"

#include "platform/core/World.h"
#include "player/PlayerCanvas.h"

namespace tl {

void Flash::describe(TypeBuilder<Flash>& t) {
    t.field("oilConsume", &Flash::oilConsume)
        .field("flashCol", &Flash::flashCol)
        .field("flashLight1", &Flash::flashLight1)
        .field("flashLight2", &Flash::flashLight2);
    t.op("FlashBut", &Flash::FlashBut).op("DisableCol", &Flash::DisableCol);
}

void Flash::start() {
    canvas_ = gameObject().getComponent<PlayerCanvas>();
    if (flashCol) flashCol->setEnabled(false);
}

void Flash::update() {
    if (canFlash_) return;
    timer_ += world().deltaTime();
    if (timer_ >= kRearmTime) {
        timer_ = 0;
        canFlash_ = true;
    }
}

// Without a PlayerCanvas on the object there is no oil to spend, so no flash fires.
bool Flash::enoughOil() const { return canvas_ && canvas_->oilAmount >= oilConsume; }

void Flash::FlashBut() {
    if (!canFlash_ || !enoughOil()) return;
    showLights(true);
    // Cleared at once, so further presses are ignored until update has counted kRearmTime.
    canFlash_ = false;
    if (flashCol) flashCol->setEnabled(true);
    canvas_->oilAmount -= oilConsume;
    invoke("DisableCol", kFlashTime);
}

void Flash::DisableCol() {
    if (flashCol) flashCol->setEnabled(false);
    showLights(false);
}

void Flash::showLights(bool on) {
    if (flashLight1) flashLight1->setActive(on);
    if (flashLight2) flashLight2->setActive(on);
}

}  // namespace tl
