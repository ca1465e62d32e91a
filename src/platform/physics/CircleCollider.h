#pragma once
// A circle collider centred on the object (plus offset). Under a non-uniform scale the larger
// axis scales the radius.
#include "platform/physics/Collider.h"

namespace tl {

class CircleCollider : public Collider {
public:
    CircleCollider() : Collider(ColliderKind::Circle) {}

    /// Radius in the object's local units; must be above 0.
    float radius = 0.5f;

    static void describe(TypeBuilder<CircleCollider>& t);
};

}  // namespace tl
