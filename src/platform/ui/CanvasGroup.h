#pragma once
// A widget group: its flags apply to its object and everything below it. A non-interactable
// group's buttons, sliders and joysticks ignore the pointer (and show their disabled tint).
#include "platform/core/GameObject.h"  // Component.h alone leaves Ref<GameObject> incomplete

namespace tl::ui {

class CanvasGroup : public Component {
public:
    CanvasGroup() : Component(false) {}
    bool interactable = true;
    /// Multiplies the opacity of everything below, 0..1.
    float alpha = 1;

    static void describe(TypeBuilder<CanvasGroup>& t);
};

}  // namespace tl::ui
