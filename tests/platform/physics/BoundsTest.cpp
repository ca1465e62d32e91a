// Places beyond the world's bounds, or not finite: refused with an error naming the object, and
// never handed to Box2D, whose assertions would end the game.
#include "PhysicsFixture.h"

#include <cmath>

#include "platform/physics/WorldBounds.h"

namespace tl::test {
namespace {

using Bounds = PhysicsTest;

// A place and an angle to move a body to, with a part of the error expected; each case spoils
// either the place or the angle, not both.
struct FarCase {
    const char* what;
    Vec2 to;
    float turn;
    const char* message;
};

// Floats near 3e8 are 32 apart, so adding 7 gives the same number back. The last case keeps the
// body's own place, which leaves the angle as the only thing wrong.
const FarCase kFar[] = {
    {"past the bound", {2, -2e4f}, 0, "(2, -20000), beyond the world's bounds of -10000 to 10000 on x and y"},
    {"where a 7-unit ray rounds to nothing", {3e8f, 3}, 0, "beyond the world's bounds"},
    {"to infinity", {INFINITY, 3}, 0, "(inf, 3), which is not a finite place"},
    {"nowhere", {NAN, 3}, 0, "which is not a finite place"},
    {"turned to no angle", {2, 3}, NAN, "turned to nan degrees"},
};

TEST_F(Bounds, ABodyMovedBeyondTheWorldStaysWhereItWasWithAnError) {
    for (const char* type : {"dynamic", "kinematic", "static"}) {
        GameObject& o = mover(type, {2, 3}, type);
        // A step at a valid place first, so that the body has somewhere to stay when the moves are
        // refused.
        world.step(kFrame);
        for (const FarCase& c : kFar) {
            SCOPED_TRACE(std::string(type) + " moved " + c.what);
            errors.clear();
            o.setPosition({c.to.x, c.to.y, 0});
            o.setRotation(c.turn);
            world.step(kFrame);
            // The object itself is put back, not just its body, so each case starts again from (2,
            // 3) with no turn.
            EXPECT_EQ(o.position().xy(), (Vec2{2, 3}));
            EXPECT_EQ(o.rotation(), 0.0f);
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find(std::string("Rigidbody of \"") + type + "\": its object"), std::string::npos) << errors[0];
            EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
            EXPECT_NE(errors[0].find("it stays at (2, 3)"), std::string::npos) << errors[0];
        }
        // The next type is placed on the same spot, so this body has to be gone before it arrives.
        world.destroy(o);
        world.step(kFrame);
    }
}

// Each coordinate is clamped by itself: x comes down from 3e8 to 10000 while y keeps its -5.
TEST_F(Bounds, ABodyCreatedBeyondTheWorldStartsAtTheNearestPlaceInside) {
    GameObject& o = mover("stray", {3e8f, -5}, "dynamic");
    world.step(kFrame);
    EXPECT_EQ(o.position().xy(), (Vec2{10000, -5}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("its body starts at (10000, -5)"), std::string::npos) << errors[0];
    // It is a body like any other there.
    wall("wall", {9998, -5}, {1, 1});
    // Unhindered, the walk would end at x 9997. The wall's right face is at 9998.5, and the body's
    // radius of 0.35 stops its centre at 9998.85.
    walk(o, {-3, 0});
    EXPECT_NEAR(o.position().x, 9998.5f + 0.35f, 0.01f) << "stopped by the wall";
}

TEST_F(Bounds, ARayFromBeyondTheWorldIsRefusedAndOneThatRoundsToNothingHitsNothing) {
    wall("wall", {9999.5f, 0}, {0.5f, 4});
    EXPECT_FALSE(physics().raycast({3e8f, 0}, {1, 0}, 7));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("raycast: the origin (3e+08, 0), beyond the world's bounds"), std::string::npos) << errors[0];
    // Inside the bounds, a ray too short for a float to tell its end from its start.
    EXPECT_FALSE(physics().raycast({9999, 0}, {1, 0}, 1e-4f));
    // Here the end, 1e-30, does differ from the start, but its square, 1e-60, is too small for a
    // float and becomes 0.
    EXPECT_FALSE(physics().raycast({0, 0}, {1, 0}, 1e-30f));
    EXPECT_EQ(errors.size(), 1u) << "quietly: a ray that short meets nothing";
    // This ray ends at x 10006, past the bound, and still meets the wall's near face at 9999.25.
    EXPECT_TRUE(physics().raycast({9999, 0}, {1, 0}, 7)) << "a ray there still works";
}

// The bound itself counts as inside. 1e300 does not fit in a float, so it has to be compared
// before any narrowing.
TEST(WorldBounds, TakeDoublesSoThatAValueIsCheckedBeforeAFloatOverflows) {
    EXPECT_TRUE(insideWorld(-kWorldBound, kWorldBound));
    EXPECT_FALSE(insideWorld(1e300, 0));
    EXPECT_FALSE(insideWorld(0, -10000.5));
    EXPECT_FALSE(insideWorld(NAN, 0));
}

}  // namespace
}  // namespace tl::test
