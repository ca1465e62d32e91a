/*
 * Turns Box2D fixtures back into world-space circles and polygons by applying the body's current
 * transform to the fixture's local shape. The results are copies, so they do not follow a body
 * that moves afterwards.
 */
#include "platform/physics/detail/WorldShapes.h"

#include "platform/physics/detail/PhysicsWorld.h"

namespace tl::detail {

WorldShape worldShapeOf(const b2Fixture& f) {
    WorldShape w;
    const b2Transform& xf = f.GetBody()->GetTransform();
    if (f.GetType() == b2Shape::e_circle) {
        const auto& c = static_cast<const b2CircleShape&>(*f.GetShape());
        w.circle = true;
        w.center = fromB2(b2Mul(xf, c.m_p));
        w.radius = c.m_radius;
    } else {
        // Whatever is not a circle is cast to a polygon, so edge and chain fixtures must not reach
        // this function.
        const auto& p = static_cast<const b2PolygonShape&>(*f.GetShape());
        for (int32 i = 0; i < p.m_count; ++i) w.polygon.push_back(fromB2(b2Mul(xf, p.m_vertices[i])));
    }
    return w;
}

std::vector<WorldShape> staticSolidsOf(const PhysicsWorld& world) {
    std::vector<WorldShape> out;
    for (const ColliderSlot& s : world.colliders())
        if (s.collider && s.solid)
            for (const b2Fixture* f : s.fixtures) out.push_back(worldShapeOf(*f));
    return out;
}

}  // namespace tl::detail
