// Hand-moved bodies against walls: no speed or frame time carries them through, and they slide.
#include <ostream>

#include "PhysicsFixture.h"

namespace tl::test {
namespace {

// Moves objects by setting their position, steps the world and checks where the bodies end up:
// dynamic ones stop at walls and slide along them, kinematic ones go through. WalkCase pairs a
// frame time with a velocity. Each frame moves by velocity * frame and steps by the same frame
// time, so ten seconds mean the same distance at 60 and at 10 frames per second.
struct WalkCase {
    const char* name;
    float frame;   // seconds per frame
    Vec2 velocity; // units per second, set by hand each frame
};
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }


class WallWalk : public PhysicsTest, public ::testing::WithParamInterface<WalkCase> {};

constexpr float kRadius = 0.35f;
constexpr float kWallFace = 5.0f;  // a one-tile wall from x 5 to 6, far taller than the walk
// Box2D lets touching shapes overlap slightly, so positions at a wall are compared with this much
// slack.
constexpr float kTolerance = 0.01f;

TEST_P(WallWalk, TenSecondsIntoAWallNeitherPassNorSinkAndTheAlongMoveSurvives) {
    const WalkCase& c = GetParam();
    // Reaches 500 units either way, while the fastest case slides 20 * 10 = 200 along it, so no
    // walker can get round the end.
    wall("wall", {kWallFace + 0.5f, 0}, {1, 1000});
    GameObject& player = mover("player", {0, 0}, "dynamic", kRadius);
    // Adding 0.5 rounds to the nearest count. The cast alone would cut a result just below 600
    // down to 599.
    const int frames = static_cast<int>(10.0f / c.frame + 0.5f);
    float farthest = -1e9f;
    for (int i = 0; i < frames; ++i) {
        // At 20 units per second and 0.1 s per frame this is a move of 2 units, twice the wall's
        // thickness, so a plain change of position could land behind it.
        walk(player, c.velocity * c.frame, c.frame);
        // Kept over all frames, so going in and being pushed out again also fails the test.
        farthest = std::max(farthest, player.position().x);
    }
    EXPECT_LE(farthest, kWallFace - kRadius + kTolerance) << "the player went into or through the wall";
    EXPECT_GE(player.position().x, kWallFace - kRadius - 0.05f) << "the player stopped short of the wall";
    const float along = c.velocity.y * 10.0f;
    // The slack grows with the distance: 2% of 200 units plus 0.05 allows 4.05, while a straight
    // walk may drift only 0.05.
    EXPECT_NEAR(player.position().y, along, std::abs(along) * 0.02f + 0.05f) << "sliding along the wall lost ground";

    // Not stuck: walking away works at once.
    const float before = player.position().x;
    walk(player, {-1, 0}, c.frame);
    EXPECT_NEAR(player.position().x, before - 1, 0.01f);
    EXPECT_TRUE(lines.empty()) << "solid against solid reports nothing";
}

INSTANTIATE_TEST_SUITE_P(Physics, WallWalk,
                         ::testing::Values(WalkCase{"Straight60", kFrame, {20, 0}},
                                           WalkCase{"Straight10", 0.1f, {20, 0}},
                                           WalkCase{"Diagonal60", kFrame, {14.142f, 14.142f}},
                                           WalkCase{"Diagonal10", 0.1f, {14.142f, -14.142f}},
                                           WalkCase{"Grazing10", 0.1f, {6, 19}},
                                           WalkCase{"DiagonalKeys10", 0.1f, {20, 20}}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(PhysicsTest, ACornerOfTwoWallsHoldsAtTheFastestFrame) {
    wall("right", {5.5f, 0}, {1, 20});
    wall("top", {0, 5.5f}, {20, 1});
    GameObject& player = mover("player", {0, 0}, "dynamic");
    // Asks for 200 units on both axes, 2 per frame, so the body is pressed into both walls at once
    // and must not escape through either.
    for (int i = 0; i < 100; ++i) walk(player, {2, 2}, 0.1f);
    EXPECT_NEAR(player.position().x, 5 - 0.35f, kTolerance);
    EXPECT_NEAR(player.position().y, 5 - 0.35f, kTolerance);
}

TEST_F(PhysicsTest, AKinematicBodyGoesExactlyWhereItsTransformSaysAndPushesADynamicOne) {
    wall("wall", {2, 0}, {1, 10});
    GameObject& agent = mover("agent", {0, 0}, "kinematic");
    walk(agent, {4, 0});
    // The jump from 0 to 4 crosses the wall, which spans 1.5 to 2.5, and has to arrive exactly.
    EXPECT_EQ(agent.position().xy(), (Vec2{4, 0})) << "walls do not stop a kinematic body";

    GameObject& crate = mover("crate", {5, 0}, "dynamic", 0.35f);
    for (int i = 0; i < 30; ++i) walk(agent, {0.05f, 0});
    // The agent ends at 4 + 30 * 0.05 = 5.5, beyond the crate's start at 5. Two circles of radius
    // 0.35 touch at 0.7 apart, and 0.69 leaves room for a slight overlap.
    EXPECT_GT(crate.position().x, agent.position().x + 0.69f) << "the kinematic body pushed the crate aside";
}

TEST_F(PhysicsTest, AHandMoveFartherThanOneStepCanCarryStillStopsAtTheWall) {
    wall("wall", {10.5f, 0}, {1, 10});
    GameObject& player = mover("player", {0, 0}, "dynamic");
    world.step(0.1f);             // the body starts where the object stands at its first step
    walk(player, {30, 0}, 0.1f);  // 300 units per second
    // Only the upper limit is checked: the body may stop earlier, but its centre must not pass
    // 9.65 by more than the tolerance.
    EXPECT_LE(player.position().x, 10 - 0.35f + kTolerance);
}

TEST_F(PhysicsTest, AFastHandMoveInTheOpenArrivesWithinTheFrame) {
    GameObject& player = mover("player", {0, 0}, "dynamic");
    world.step(0.1f);
    walk(player, {5, 3}, 0.1f);  // beyond what Box2D lets a body travel in one step
    // With nothing in the way the whole move has to be done after this single step, not caught up
    // over later frames.
    EXPECT_NEAR(player.position().x, 5, 1e-4f);
    EXPECT_NEAR(player.position().y, 3, 1e-4f);
}

}  // namespace
}  // namespace tl::test
