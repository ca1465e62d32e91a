#pragma once
// Finds, after a step, every collider pair that overlaps where it stands now and that may
// report: one of the two is a trigger and one rides on a moving body. Box2D's own contacts
// cover pairs with a dynamic body; kinematic bodies, which Box2D never pairs with static or
// kinematic ones, are queried here. Private to the module.
#include <box2d/box2d.h>

#include "platform/physics/detail/ChangeWatch.h"
#include "platform/physics/detail/ContactTracker.h"

namespace tl::detail {

class PhysicsWorld;

class OverlapScan {
public:
    OverlapScan(PhysicsWorld& world, ContactTracker& tracker, ChangeWatch& watch)
        : world_(world), tracker_(tracker), watch_(watch) {}
    /// Box2D's contacts with a trigger on one side, tested at the bodies' places after the step.
    /// Static colliders in any contact are near a moving body: watch goes on checking them.
    void contacts();
    /// The kinematic body's fixtures against static and kinematic fixtures.
    void kinematic(b2Body& body);

private:
    void test(b2Fixture& a, int32 childA, b2Fixture& b, int32 childB);

    void nearStatic(const b2Fixture& f);

    PhysicsWorld& world_;
    ContactTracker& tracker_;
    ChangeWatch& watch_;
};

}  // namespace tl::detail
