#pragma once
// The mummy's sensor: a trigger collider on the mummy or one of its children. A mummy door it
// touches opens and holds the mummy for a wall break; the lantern's flash stuns it.
//
// Callbacks: start finds the Enemy on this object or the nearest parent; trigger enter reacts.
#include "platform/core/GameObject.h"

namespace tl {

class Enemy;

class EnemyCollision : public Component {
public:
    void start() override;
    void onTriggerEnter(Collider& other) override;

private:
    Ref<Enemy> controller_;
};

}  // namespace tl
