#pragma once
// The level's exit: once its trigger is on (the first treasure taken), the player walking into
// it wins the level, once.
//
// Callbacks: trigger enter. A disabled component still hears contacts, so the component's own
// enabled flag is what marks the exit as used.
#include "platform/core/GameObject.h"

namespace tl {

class Entrance : public Component {
public:
    void onTriggerEnter(Collider& other) override;
};

}  // namespace tl
