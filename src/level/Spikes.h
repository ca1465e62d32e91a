#pragma once
// Spikes: a player standing in their trigger loses a point of health each time the damage
// cool-down of PlayerCollisions runs out, with the blades' sound when the spikes carry one; the
// hit that leaves no health takes the spikes away.
//
// Callbacks: trigger stay hurts.
#include "platform/core/GameObject.h"

namespace tl {

class Spikes : public Component {
public:
    void onTriggerStay(Collider& other) override;

    static void describe(TypeBuilder<Spikes>&) {}
};

}  // namespace tl
