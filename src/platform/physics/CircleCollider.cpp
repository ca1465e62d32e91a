/*
 * Registers the circle's radius field on top of the fields Collider describes.
 */
#include "platform/physics/CircleCollider.h"

namespace tl {

void CircleCollider::describe(TypeBuilder<CircleCollider>& t) {
    t.base<Collider>();
    t.field("radius", &CircleCollider::radius);
}

}  // namespace tl
