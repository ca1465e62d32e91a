#pragma once
// The spikes' damage cool-down, and the lantern's ray: while there is oil, a ray along the
// player's facing shows the marker (first child) of an object tagged "Prop" that it reaches.
// Callbacks: update runs the cool-down, then the ray.
#include "platform/core/GameObject.h"

namespace tl {

class PlayerCanvas;

class PlayerCollisions : public Component {
public:
    static constexpr float kRayLength = 7.0f;

    int raycastCollisionLayer = -1;
    bool canTakeDmg = true;
    float timeBetweenDmg = 1;

    void start() override;
    void update() override;

    static void describe(TypeBuilder<PlayerCollisions>& t);

private:
    void castRay();

    Ref<GameObject> prop_;
    float timer_ = 0;
    Ref<PlayerCanvas> canvas_;
};

}  // namespace tl
