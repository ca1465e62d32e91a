#include "platform/physics/detail/OverlapScan.h"

#include "platform/physics/detail/PhysicsWorld.h"

namespace tl::detail {

void OverlapScan::test(b2Fixture& a, int32 childA, b2Fixture& b, int32 childB) {
    if (!a.IsSensor() && !b.IsSensor()) return;  // two solids block each other and report nothing
    // Box2D's contacts are filtered already; the kinematic query is not.
    const b2Filter& fa = a.GetFilterData();
    const b2Filter& fb = b.GetFilterData();
    if (!(fa.categoryBits & fb.maskBits) || !(fb.categoryBits & fa.maskBits)) return;
    // Box2D's touching flag describes the places before the step's move; test where they are now.
    if (!b2TestOverlap(a.GetShape(), childA, b.GetShape(), childB, a.GetBody()->GetTransform(),
                       b.GetBody()->GetTransform()))
        return;
    const ColliderSlot& sa = world_.colliders()[a.GetUserData().pointer];
    const ColliderSlot& sb = world_.colliders()[b.GetUserData().pointer];
    // An object being destroyed is gone from look-ups; it starts nothing new.
    if (sa.collider->gameObject().destroying() || sb.collider->gameObject().destroying()) return;
    tracker_.overlap(*sa.collider, sa.serial, *sb.collider, sb.serial);
}

void OverlapScan::nearStatic(const b2Fixture& f) {
    if (f.GetBody() == world_.ground()) watch_.near(static_cast<std::uint32_t>(const_cast<b2Fixture&>(f).GetUserData().pointer));
}

void OverlapScan::contacts() {
    for (b2Contact* c = world_.box2d().GetContactList(); c; c = c->GetNext()) {
        nearStatic(*c->GetFixtureA());
        nearStatic(*c->GetFixtureB());
        test(*c->GetFixtureA(), c->GetChildIndexA(), *c->GetFixtureB(), c->GetChildIndexB());
    }
}

void OverlapScan::kinematic(b2Body& body) {
    struct Query : b2QueryCallback {
        OverlapScan* scan;
        b2Body* self;
        b2Fixture* mine;
        bool ReportFixture(b2Fixture* other) override {
            b2Body* ob = other->GetBody();
            // Pairs with a dynamic body are Box2D contacts already.
            if (ob == self || ob->GetType() == b2_dynamicBody) return true;
            scan->nearStatic(*other);
            scan->test(*mine, 0, *other, 0);
            return true;
        }
    } query;
    query.scan = this;
    query.self = &body;
    for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        query.mine = f;
        world_.box2d().QueryAABB(&query, f->GetAABB(0));
    }
}

}  // namespace tl::detail
