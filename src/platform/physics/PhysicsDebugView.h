#pragma once
// A snapshot of the physics world for a debug overlay to draw: world-space shapes, the contacts
// being reported and the rays cast this frame. Plain data, owned by the caller.
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/Rigidbody.h"

namespace tl {

struct DebugShape {
    bool circle = false;
    Vec2 center;                // circles
    float radius = 0;           // circles
    std::vector<Vec2> polygon;  // convex pieces, counter-clockwise
    bool trigger = false;
    BodyType body = BodyType::Static;
    int layer = 0;
};

/// A reported contact, drawn as a line between the two colliders' centres.
struct DebugContact {
    Vec2 a, b;
};

struct DebugRay {
    Vec2 origin, end;
    bool hit = false;
    Vec2 point, normal;  // when hit
};

struct PhysicsDebugView {
    std::vector<DebugShape> shapes;
    std::vector<DebugContact> contacts;
    std::vector<DebugRay> rays;
};

}  // namespace tl
