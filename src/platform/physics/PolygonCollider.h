#pragma once
// A polygon collider: one simple outline (convex or not, either winding) in the object's space.
// Concave outlines and outlines of more than 8 points are split into triangles internally.
#include <vector>

#include "platform/physics/Collider.h"

namespace tl {

class PolygonCollider : public Collider {
public:
    PolygonCollider() : Collider(ColliderKind::Polygon) {}

    /// The outline, at least 3 points, not crossing itself; offset is added to each point.
    std::vector<Vec2> points;

    static void describe(TypeBuilder<PolygonCollider>& t);
};

}  // namespace tl
