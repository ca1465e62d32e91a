/*
 * Describes the polygon to reflection: the fields it shares with other colliders, then its own
 * outline.
 */
#include "platform/physics/PolygonCollider.h"

namespace tl {

void PolygonCollider::describe(TypeBuilder<PolygonCollider>& t) {
    t.base<Collider>();
    t.field("points", &PolygonCollider::points);
}

}  // namespace tl
