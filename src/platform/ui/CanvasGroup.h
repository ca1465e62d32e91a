#pragma once
// A widget group: its flags apply to its object and everything below it. A non-interactable
// group's buttons, sliders and joysticks ignore the pointer (and show their disabled tint).
// A modal group (a dialogue, a pause panel) holds the whole input while it is active: only the
// widgets inside it can be pressed or clicked by an input action, a press anywhere else reaches
// neither the interface below nor the world, and game code reads no input action meanwhile.
#include "platform/core/GameObject.h"  // Component.h alone leaves Ref<GameObject> incomplete

namespace tl::ui {

class CanvasGroup : public Component {
public:
    bool interactable = true;
    /// Multiplies the opacity of everything below, 0..1.
    float alpha = 1;
    /// Nothing outside this group acts while it is active (see above).
    bool modal = false;

    static void describe(TypeBuilder<CanvasGroup>& t);
};

}  // namespace tl::ui
