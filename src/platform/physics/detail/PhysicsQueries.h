#pragma once
// Ray casts and point queries against the fixtures of a PhysicsWorld. Private to the module.
#include <vector>

#include "platform/physics/RaycastHit.h"

namespace tl::detail {

class PhysicsWorld;

class PhysicsQueries {
public:
    explicit PhysicsQueries(PhysicsWorld& world) : world_(world) {}

    /// The nearest hit, or every collider's nearest hit sorted by distance when all is set.
    std::vector<RaycastHit> raycast(Vec2 origin, Vec2 direction, float distance, int layerMask, bool all);
    /// Colliders containing point, topmost first.
    std::vector<Collider*> overlapPoint(Vec2 point, int layerMask);

private:
    PhysicsWorld& world_;
};

}  // namespace tl::detail
