/*
 * Polls the linked Flash every frame and mirrors it on the button. start has to save the picture's
 * colour before update first tints it, because update puts that saved colour back once the oil
 * suffices.
 */
#include "player/FlashCharge.h"

#include "player/Flash.h"

namespace tl {

void FlashCharge::describe(TypeBuilder<FlashCharge>& t) {
    t.field("flash", &FlashCharge::flash)
        .field("shade", &FlashCharge::shade)
        .field("image", &FlashCharge::image)
        .field("lowOilColor", &FlashCharge::lowOilColor)
        .field("noOil", &FlashCharge::noOil);
}

void FlashCharge::start() {
    if (image) color_ = image->color;
}

void FlashCharge::update() {
    if (!flash) return;
    if (shade) shade->fillAmount = flash->rearmLeft();
    const bool enough = flash->enoughOil();
    if (image) image->color = enough ? color_ : lowOilColor;
    if (noOil) noOil->setActive(!enough);
}

}  // namespace tl
