/*
 * Copies the physics state into plain drawing data: one shape per fixture, a pair of centres per
 * announced contact, and the recorded rays. It only reads the world.
 */
#include "platform/physics/detail/DebugViewBuilder.h"

#include "platform/physics/detail/PhysicsWorld.h"
#include "platform/physics/detail/WorldShapes.h"

namespace tl::detail {

namespace {

DebugShape shapeOf(const b2Fixture& f, const ColliderSlot& s, BodyType body) {
    DebugShape d;
    d.trigger = f.IsSensor();
    d.body = body;
    d.layer = s.collider->gameObject().layer();
    WorldShape w = worldShapeOf(f);
    d.circle = w.circle;
    d.center = w.center;
    d.radius = w.radius;
    d.polygon = std::move(w.polygon);
    return d;
}

// The middle of a held collider's fixtures, or its object's place when it has none.
Vec2 centreOf(const Collider& c, const PhysicsWorld& w) {
    const ColliderSlot& s = w.slotOf(c);
    if (s.fixtures.empty()) return c.gameObject().position().xy();
    // Joins the bounding boxes of the pieces and takes the middle: pieces spanning x 0 to 1 and 3
    // to 5 give 2.5, which may lie outside the collider itself.
    b2AABB box = s.fixtures.front()->GetAABB(0);
    for (const b2Fixture* f : s.fixtures) box.Combine(f->GetAABB(0));
    return fromB2(box.GetCenter());
}

}  // namespace

PhysicsDebugView buildDebugView(const PhysicsWorld& world) {
    PhysicsDebugView view;
    for (const ColliderSlot& s : world.colliders()) {
        // A slot without a collider is free; shapeOf() would dereference the null pointer.
        if (!s.collider) continue;
        for (const b2Fixture* f : s.fixtures) view.shapes.push_back(shapeOf(*f, s, world.bodyTypeOf(s)));
    }
    // Pairs whose enter has not been handed out are left out, so the view matches what callbacks
    // have been told.
    for (const Touch& t : world.contacts().touches())
        if (t.announced)
            view.contacts.push_back({centreOf(*t.a, world), centreOf(*t.b, world)});
    view.rays = world.rays();
    return view;
}

}  // namespace tl::detail
