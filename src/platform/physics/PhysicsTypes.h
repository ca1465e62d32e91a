#pragma once
// Registration of the physics components with the reflection registry, so that scene data can
// create them by name: Collider (base fields), BoxCollider, CircleCollider, PolygonCollider,
// Rigidbody. Idempotent.

namespace tl {
void registerPhysicsTypes();
}
