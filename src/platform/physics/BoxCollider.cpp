/*
 * Registers the box's size field on top of the fields Collider describes.
 */
#include "platform/physics/BoxCollider.h"

namespace tl {

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
    t.base<Collider>();
    t.field("size", &BoxCollider::size);
}

}  // namespace tl
