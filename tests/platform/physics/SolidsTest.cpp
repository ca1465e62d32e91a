// The static solids: the colliders that block a walker and never move by themselves, as the
// navigation mesh reads them.
#include "PhysicsFixture.h"

#include <functional>

namespace tl::test {
namespace {

using Solids = PhysicsTest;

// Sets up colliders with no body, with a static, a dynamic and a kinematic one, and a trigger, and
// expects only the first two in the list of solids. The list holds finished world shapes, with the
// parent's position and the object's own turn already worked in. The second test checks that the
// revision number changes exactly when this list would, so a reader can compare numbers to learn
// whether to fetch the list again.
TEST_F(Solids, AreTheNonTriggerCollidersWithoutAMovingBodyInWorldSpace) {
    GameObject& crypt = object("crypt", {10, 0});
    GameObject& lid = object("lid", {}, &crypt);
    lid.transform().position = {2, 1, 0};
    lid.setRotation(90);
    box(lid, {2, 1}, false);  // no body: on the ground, turned with its object
    GameObject& post = object("post", {-3, 4});
    post.addComponent<Rigidbody>().bodyType = "static";
    post.addComponent<CircleCollider>().radius = 0.5f;
    trigger("zone", {0, 0});
    mover("player", {0, 5}, "dynamic");
    mover("mummy", {3, 5}, "kinematic");

    const std::vector<WorldShape> solids = physics().staticSolids();
    ASSERT_EQ(solids.size(), 2u);
    // The order of the list is left open, so the two shapes are told apart by their kind.
    const WorldShape& turned = solids[0].circle ? solids[1] : solids[0];
    const WorldShape& round = solids[0].circle ? solids[0] : solids[1];
    ASSERT_EQ(turned.polygon.size(), 4u);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (Vec2 p : turned.polygon) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // The lid stands at (10 + 2, 0 + 1) = (12, 1). Turned by 90 degrees, its 2 by 1 box is 1 wide
    // and 2 high, hence x 11.5 to 12.5 and y 0 to 2.
    EXPECT_NEAR(minX, 11.5f, 1e-5f);
    EXPECT_NEAR(maxX, 12.5f, 1e-5f);
    EXPECT_NEAR(minY, 0.0f, 1e-5f);
    EXPECT_NEAR(maxY, 2.0f, 1e-5f);
    EXPECT_EQ(round.center, (Vec2{-3, 4}));
    EXPECT_EQ(round.radius, 0.5f);
}

TEST_F(Solids, TheirRevisionCountsEachChangeToThemAndNothingElse) {
    // The variable hides the fixture's method of the same name, so the method has to be called
    // through this.
    BoxCollider& wall = this->wall("wall", {0, 0}, {1, 1});
    GameObject& post = object("post", {-3, 4});
    post.addComponent<Rigidbody>().bodyType = "static";
    post.addComponent<BoxCollider>();
    BoxCollider& zone = trigger("zone", {5, 0});
    GameObject& player = mover("player", {0, 5}, "dynamic");
    // Lets the world take in the whole scene first, so the setup is not counted as part of the
    // first row.
    world.step(kFrame);
    // Changes by code are noticed within a sweep of the static colliders.
    auto sweep = [&] {
        for (std::size_t i = 0; i < 8; ++i) world.step(kFrame);
    };

    // The rows run in order and build on each other: the wall has to be on again before it is
    // moved, and "new" has to exist before it is destroyed. Rows without a step or sweep expect
    // the revision to change within the call itself.
    struct Step {
        const char* what;
        std::function<void()> act;
        bool counts;
    } steps[] = {
        {"a trigger switched off", [&] { zone.setEnabled(false); }, false},
        {"a body walking", [&] { walk(player, {0.1f, 0}); }, false},
        {"a wall switched off", [&] { wall.setEnabled(false); }, true},
        {"and on", [&] { wall.setEnabled(true); }, true},
        {"a wall moved by code", [&] { wall.gameObject().setPosition({0, -0.5f, 0}); sweep(); }, true},
        {"a wall made a trigger", [&] { wall.isTrigger = true; sweep(); }, true},
        {"a static body moved", [&] { walk(post, {1, 0}); }, true},
        {"a static body made kinematic", [&] { post.getComponent<Rigidbody>()->bodyType = "kinematic"; world.step(kFrame); }, true},
        {"a new wall", [&] { this->wall("new", {0, -4}, {1, 1}); }, true},
        {"a wall destroyed", [&] { world.destroy(*world.find("new")); world.step(kFrame); }, true},
        {"nothing", [&] { sweep(); }, false},
    };
    for (const Step& s : steps) {
        const std::uint64_t before = physics().staticSolidsRevision();
        s.act();
        // Only checks whether the number differs, not by how much, so one change may raise it more
        // than once.
        EXPECT_EQ(physics().staticSolidsRevision() != before, s.counts) << s.what;
    }
    EXPECT_TRUE(physics().staticSolids().empty()) << "the wall is a trigger, the post kinematic";
}

}  // namespace
}  // namespace tl::test
