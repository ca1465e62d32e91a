#pragma once
// Lets a keyboard or a controller do what a finger does: on the "Interact" action, taps the
// first thing within reach that the player faces (a sarcophagus, a lever), or else the nearest
// thing within reach around them. Beside PlayerMovement on the player.
#include "platform/core/GameObject.h"

namespace tl {

class TapAhead : public Component {
public:
    float reach = 1.6f;

    void update() override;
    /// Taps what the player faces or stands by; true if something was there.
    bool Interact();

    static void describe(TypeBuilder<TapAhead>& t);
};

}  // namespace tl
