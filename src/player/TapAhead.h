#pragma once
// Lets a keyboard or a controller do what a finger does: on the "Interact" action, taps the
// thing within reach that the player faces most nearly (a sarcophagus, a lever). Rays fan out
// from the facing direction to both sides until one meets a solid collider on tapLayers, so
// walls (left off the mask) neither take the tap nor hide what stands in them.
// Beside PlayerMovement on the player.
#include "platform/core/GameObject.h"
#include "platform/physics/RaycastHit.h"

namespace tl {

class TapAhead : public Component {
public:
    /// Degrees between two rays of the fan: fine enough that a sarcophagus within reach lies
    /// across at least one of them.
    static constexpr float kFanStep = 10.0f;

    /// How far the rays go; the tap distance of what the player opens, so that the key works
    /// wherever a tap would.
    float reach = 2.0f;
    /// The layers of things to tap.
    int tapLayers = kAllLayers;

    void update() override;
    /// Taps what the player faces or stands by; true if something was there.
    bool Interact();

    static void describe(TypeBuilder<TapAhead>& t);
};

}  // namespace tl
