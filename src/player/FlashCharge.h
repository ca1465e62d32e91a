#pragma once
// The flash button's face on the HUD: a shade over the button that draws back as the flash
// re-arms, and, while the lantern holds too little oil for a flash, the button dimmed with a
// no-oil sign on it. Sits on the button; reads the player's Flash.
//
// Callbacks: start keeps the button's own colour; update shows the flash's state.
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace tl {

class Flash;

class FlashCharge : public Component {
public:
    Ref<Flash> flash;
    /// Filled to the part of the re-arming still to wait.
    Ref<ui::Image> shade;
    /// The button's picture, dimmed to lowOilColor while the oil is too low.
    Ref<ui::Image> image;
    Color lowOilColor{0.5f, 0.45f, 0.45f, 0.75f};
    /// Shown while the oil is too low.
    Ref<GameObject> noOil;

    void start() override;
    void update() override;

    static void describe(TypeBuilder<FlashCharge>& t);

private:
    Color color_{1, 1, 1, 1};
};

}  // namespace tl
