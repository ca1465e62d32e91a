#pragma once
// A rectangle collider centred on the object (plus offset), axis-aligned in the object's space.
#include "platform/physics/Collider.h"

namespace tl {

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(ColliderKind::Box) {}

    /// Width and height in the object's local units; both must be above 0.
    Vec2 size{1, 1};

    static void describe(TypeBuilder<BoxCollider>& t);
};

}  // namespace tl
