/*
 * Hands the physics components to the reflection registry in one call, with the base class ahead
 * of the shapes that draw on its fields.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/physics/Rigidbody.h"

namespace tl {

void registerPhysicsTypes() {
    TL_REGISTER(Collider);  // first: the shapes share its fields
    TL_REGISTER(BoxCollider);
    TL_REGISTER(CircleCollider);
    TL_REGISTER(PolygonCollider);
    TL_REGISTER(Rigidbody);
}

}  // namespace tl
