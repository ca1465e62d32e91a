// The debug view lists what the physics world holds, in world space.
#include <gmock/gmock.h>

#include "PhysicsFixture.h"

namespace tl::test {
namespace {

// Puts one trigger and one dynamic mover in the world, walks the mover onto the trigger's left
// edge in a single frame, casts one ray and compares the debug view with all of this. The ray has
// to be cast after that frame, since the next step empties the list of rays.
TEST_F(PhysicsTest, TheDebugViewListsShapesContactsAndThisFramesRays) {
    trigger("zone", {3, 0}, {2, 2}).gameObject().setLayer(4);
    GameObject& player = mover("player", {0, 0}, "dynamic");
    walk(player, {2, 0});

    // Runs along y = 5, above the zone's top edge at 1, so it misses and is listed at full length,
    // from (0, 5) to (10, 5).
    physics().raycast({0, 5}, {1, 0}, 10);
    const PhysicsDebugView view = physics().debugView();
    ASSERT_EQ(view.shapes.size(), 2u);
    const DebugShape& zone = view.shapes[0];
    EXPECT_FALSE(zone.circle);
    EXPECT_TRUE(zone.trigger);
    EXPECT_EQ(zone.layer, 4);
    EXPECT_EQ(zone.body, BodyType::Static);
    ASSERT_EQ(zone.polygon.size(), 4u);
    EXPECT_THAT(zone.polygon, ::testing::UnorderedElementsAre(Vec2{2, -1}, Vec2{4, -1}, Vec2{4, 1}, Vec2{2, 1}));
    const DebugShape& circle = view.shapes[1];
    EXPECT_TRUE(circle.circle);
    EXPECT_EQ(circle.body, BodyType::Dynamic);
    EXPECT_EQ(circle.center, (Vec2{2, 0}));
    EXPECT_FLOAT_EQ(circle.radius, 0.35f);

    ASSERT_EQ(view.contacts.size(), 1u);
    EXPECT_EQ(view.contacts[0].a, (Vec2{3, 0}));
    EXPECT_EQ(view.contacts[0].b, (Vec2{2, 0}));
    ASSERT_EQ(view.rays.size(), 1u);
    EXPECT_FALSE(view.rays[0].hit);
    EXPECT_EQ(view.rays[0].end, (Vec2{10, 5}));

    world.step(kFrame);
    EXPECT_TRUE(physics().debugView().rays.empty()) << "rays last one frame";
}

}  // namespace
}  // namespace tl::test
