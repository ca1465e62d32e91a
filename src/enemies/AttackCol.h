#pragma once
// The mummy's hitbox: every new contact of its trigger with the player costs the player one
// point of health. The attack animation switches the trigger on; a stun switches it off.
//
// Callbacks: trigger enter.
#include "platform/core/GameObject.h"

namespace tl {

class AttackCol : public Component {
public:
    void onTriggerEnter(Collider& other) override;
};

}  // namespace tl
