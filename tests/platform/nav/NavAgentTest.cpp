// Navigation agents: walking, stopping, remaining distance, the stopped and enabled flags, and
// what moves them or does not.
#include "NavFixture.h"

#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace tl::test {
namespace {

using Agent = NavFixture;

// Walks navigation agents through small character maps and checks where they stand, how much path
// they report and how often they search. A test builds a mesh with level(), places agents, gives a
// destination and steps the world, either frame by frame or through run(). Setting a destination
// plans the path at once, while movement waits for the steps. Most distances are compared with a
// small tolerance, because motion is cut into frames and the mesh outline may stray by a voxel.
// Stopping, disabling, pushing, warping and rebuilding the mesh are each applied in the middle of
// a walk.
TEST_F(Agent, WalksRoundTheWallAndStopsAtItsStoppingDistance) {
    level(kLWall);
    NavAgent& a = agent(kInsideL, 0.5f);
    ASSERT_TRUE(a.setDestination(Vec3{kBeyondL.x, kBeyondL.y, 3}));
    // The destination's z of 3 is dropped: agents stay in the z 0 plane.
    EXPECT_EQ(a.destination(), (Vec3{kBeyondL.x, kBeyondL.y, 0}));
    float closest = 1e9f;
    for (int i = 0; i < 6 * 60; ++i) {
        world.step(kFrame);
        closest = std::min(closest, wallDistance(at(a)));
        EXPECT_EQ(a.gameObject().position().z, 0.0f);
    }
    // The smallest gap over all frames, with one voxel of slack: 0.35 - 0.05 = 0.30.
    EXPECT_GE(closest, kRadius - kVoxel) << "it kept its radius off the wall";
    EXPECT_NEAR((at(a) - kBeyondL).length(), 0.5f, 0.01f);
    EXPECT_EQ(a.velocity(), Vec3{}) << "it stands once there";
}

TEST_F(Agent, RemainingDistanceIsThePathLeftAndReadsTheStoppingDistanceAtTheStop) {
    level(kLWall);
    NavAgent& a = agent(kInsideL, 0.5f);
    EXPECT_EQ(a.remainingDistance(), 0.0f) << "no path yet";
    EXPECT_FALSE(a.hasPath());

    a.setDestination(kBeyondL);
    // A search made directly on the navigation system gives the reference length for the agent's
    // own path.
    const float around = nav.findPath(kInsideL, kBeyondL).length();
    EXPECT_TRUE(a.hasPath());
    EXPECT_FLOAT_EQ(a.remainingDistance(), around);
    // The straight line is 4 x 1.414 = 5.66 long, so the path must exceed 6.66.
    EXPECT_GT(a.remainingDistance(), (kBeyondL - kInsideL).length() + 1.0f) << "not the straight line";

    Vec2 last = at(a);
    float walked = 0;
    for (int i = 0; i < 30; ++i) {
        world.step(kFrame);
        // Adds up the movement of each frame, so a turn at a corner is counted along the path and
        // not as a shortcut.
        walked += (at(a) - last).length();
        last = at(a);
    }
    EXPECT_NEAR(a.remainingDistance(), around - walked, 1e-3f) << "what is walked comes off the path";

    // A chaser sets its destination every frame; once there, each reading is the stopping distance.
    bool arrived = false;
    for (int i = 0; i < 6 * 60; ++i) {
        a.setDestination(kBeyondL);
        // The test for more than 0 rules out the reading an agent gives when it has no path, which
        // would also pass the first comparison.
        if (a.remainingDistance() <= a.stoppingDistance && a.remainingDistance() > 0) {
            EXPECT_EQ(a.remainingDistance(), 0.5f) << "frame " << i;
            arrived = true;
        }
        world.step(kFrame);
    }
    EXPECT_TRUE(arrived);
    // Compared exactly: code that checks for a distance no greater than stoppingDistance must not
    // miss by a rounding error.
    EXPECT_EQ(a.remainingDistance(), 0.5f);
}

TEST_F(Agent, AStoppedAgentKeepsItsPathButDoesNotMoveUntilResumed) {
    level(kLWall);
    NavAgent& a = agent(kInsideL);
    a.setDestination(kBeyondL);
    run(0.5f);
    a.setStopped(true);
    const Vec2 held = at(a);
    const float left = a.remainingDistance();
    run(1.0f);
    EXPECT_EQ(at(a), held);
    EXPECT_TRUE(a.isStopped());
    EXPECT_TRUE(a.hasPath());
    EXPECT_EQ(a.remainingDistance(), left);
    // Only setStopped(false) starts it again.
    a.setDestination(kBeyondL);
    EXPECT_EQ(at(a), held) << "a new destination while stopped does not move it either";

    a.setStopped(false);
    run(5.0f);
    EXPECT_LT((at(a) - kBeyondL).length(), 0.01f);
}

// A way to take an agent off the mesh and put it back, with a label for the failure messages.
// Plain function pointers are enough because the lambdas capture nothing.
struct Switch {
    const char* what;
    void (*off)(NavAgent&);
    void (*on)(NavAgent&);
};

TEST_F(Agent, ADisabledAgentLeavesTheMeshAndReturnsWhereItsObjectNowStands) {
    const Switch ways[] = {
        {"component", [](NavAgent& a) { a.setEnabled(false); }, [](NavAgent& a) { a.setEnabled(true); }},
        {"object", [](NavAgent& a) { a.gameObject().setActive(false); }, [](NavAgent& a) { a.gameObject().setActive(true); }},
    };
    level(kLWall);
    for (const Switch& way : ways) {
        NavAgent& a = agent(kInsideL, 0, way.what);
        a.setDestination(kBeyondL);
        run(0.5f);
        way.off(a);
        EXPECT_FALSE(a.hasPath()) << way.what;
        EXPECT_EQ(a.remainingDistance(), 0.0f) << way.what;
        // Far from the old path, so a path kept from before would show in the first path point and
        // in the length checked below.
        const Vec2 hidden{10.5f, 8.5f};
        a.gameObject().setPosition(hidden);
        run(0.5f);
        EXPECT_EQ(at(a), hidden) << way.what << ": off the mesh nothing moves it";

        way.on(a);
        EXPECT_FALSE(a.hasPath()) << way.what << ": its old path is gone";
        ASSERT_TRUE(a.setDestination({10.5f, 1.5f})) << way.what;
        EXPECT_EQ(a.pathPoints().front(), hidden) << way.what << ": the path starts where it stands";
        // From y 8.5 to y 1.5 at x 10.5, past the open end of the wall's foot, is 7.
        EXPECT_NEAR(a.remainingDistance(), 7.0f, 1e-3f) << way.what << ": straight down the right side";
        run(3.0f);
        EXPECT_LT((at(a) - Vec2{10.5f, 1.5f}).length(), 0.01f) << way.what;
        // Removed so that the second way starts with a single new agent.
        world.destroy(a.gameObject());
        world.step(kFrame);
    }
}

TEST_F(Agent, ADestinationGivenWhileDisabledIsWalkedToOnceEnabled) {
    level(kLWall);
    NavAgent& a = agent(kInsideL);
    a.setEnabled(false);
    // False means that there is no path now, not that the destination is forgotten: enabling the
    // agent is enough to make it walk there.
    EXPECT_FALSE(a.setDestination(kBeyondL)) << "off the mesh no path is made";
    run(0.5f);
    EXPECT_EQ(at(a), kInsideL);
    a.setEnabled(true);
    run(6.0f);
    EXPECT_LT((at(a) - kBeyondL).length(), 0.01f);
}

TEST_F(Agent, AChaserFollowsAMovingQuarryWithFewSearchesOnTheSamePaths) {
    level(kLWall);
    NavAgent& a = agent(kInsideL, 0.5f, "chaser");
    // The same chaser made to search afresh every frame: what the player would see otherwise.
    NavAgent& fresh = agent(kInsideL, 0.5f, "searcher");
    // The quarry walks east under the L, then north up its open side, slower than the chaser.
    const Vec2 legs[] = {kBeyondL, {10.5f, 1.5f}, {10.5f, 8.5f}};
    Vec2 quarry = legs[0];
    int leg = 1, frames = 0;
    float apart = 0;
    // Runs until the quarry has finished both legs and at least 900 frames have passed. The legs
    // are 8 and 7 units long, which takes about 600 frames at 1.5 / 60 = 0.025 a frame; the rest
    // is time to catch up.
    for (; leg < 3 || frames < 900; ++frames) {
        if (leg < 3) {
            const Vec2 to = legs[leg] - quarry;
            const float stride = 1.5f * kFrame;
            // Within one stride of the corner the quarry is put exactly on it and turns to the
            // next leg, so it cannot overshoot.
            quarry = to.length() <= stride ? legs[leg++] : quarry + to * (stride / to.length());
        }
        a.setDestination(Vec3(quarry));
        // Dropping the path forces a new search, which is why this agent's count must equal the
        // number of frames.
        fresh.resetPath();
        fresh.setDestination(Vec3(quarry));
        ASSERT_NEAR(a.remainingDistance(), fresh.remainingDistance(), 0.5f) << "the same path, frame " << frames;
        world.step(kFrame);
        apart = std::max(apart, (at(a) - at(fresh)).length());
    }
    EXPECT_LT(apart, 1e-3f) << "both ran the same way at the same speed";
    EXPECT_NEAR((at(a) - legs[2]).length(), 0.5f, 0.01f) << "it caught up";
    EXPECT_EQ(fresh.pathsPlanned(), static_cast<std::uint64_t>(frames));
    // At 900 frames this allows fewer than 90 searches, although the destination moved in most of
    // them.
    EXPECT_LT(a.pathsPlanned(), static_cast<std::uint64_t>(frames) / 10) << "searched " << a.pathsPlanned() << " times";
}

TEST_F(Agent, MovingTheObjectByHandOrWarpingRestartsThePathFromThere) {
    level(kLWall);
    NavAgent& a = agent(kInsideL);
    a.setDestination({10.5f, 1.5f});
    run(0.3f);
    a.gameObject().setPosition(Vec2{1.5f, 8.5f});
    world.step(kFrame);
    // The tolerance of 0.1 leaves room for the one frame it has already walked.
    EXPECT_LT((at(a) - Vec2{1.5f, 8.5f}).length(), 0.1f) << "it walks on from where it was put";
    EXPECT_TRUE(a.warp({10.5f, 8.5f, 2}));
    EXPECT_EQ(a.gameObject().position(), (Vec3{10.5f, 8.5f, 0}));
    // Warping keeps the destination: from (10.5, 8.5) down to (10.5, 1.5) is 7.
    EXPECT_NEAR(a.remainingDistance(), 7.0f, 1e-3f);
    a.gameObject().setPosition(Vec2{4.5f, 5.0f});  // inside the wall
    run(3.0f);
    EXPECT_LT((at(a) - Vec2{10.5f, 1.5f}).length(), 0.01f) << "from the nearest mesh point";
}

TEST_F(Agent, APushedAgentRejoinsItsPathWhereItWasPushedWithoutSearchingAgain) {
    level(kLWall);
    NavAgent& a = agent(kInsideL);
    ASSERT_TRUE(a.setDestination(Vec3(kBeyondL)));
    run(0.5f);
    const std::uint64_t searches = a.pathsPlanned();
    EXPECT_EQ(searches, 1u);
    // A body's contacts shove it a little each step, game code gives the same destination again.
    for (int i = 0; i < 240 && a.remainingDistance() > 0.5f; ++i) {
        // Alternates between two diagonal shoves of about 0.07 and 0.06, well inside the radius of
        // 0.35, so they count as pushes and not as moves by hand. They do not quite cancel, which
        // leaves a slow drift.
        const float side = i % 2 ? 0.04f : -0.05f;
        const Vec2 pushed = at(a) + Vec2{side, -side};
        a.gameObject().setPosition(pushed);
        ASSERT_TRUE(a.setDestination(Vec3(kBeyondL)));
        world.step(kFrame);
        // A push into the margin the mesh keeps off walls slides back to its edge.
        ASSERT_LE((at(a) - pushed).length(), a.speed * kFrame + kVoxel) << "it walks on from where it was pushed";
        ASSERT_GE(wallDistance(at(a)), kRadius - kVoxel) << "and stays on the mesh";
    }
    EXPECT_EQ(a.pathsPlanned(), searches) << "no push or repeated destination needs a new search";
    // With the pushes over, the agent has to finish on the corridor from the first search.
    run(4.0f);
    EXPECT_LT((at(a) - kBeyondL).length(), 0.01f) << "the corridor still led there";
    EXPECT_EQ(a.pathsPlanned(), searches);

    a.gameObject().setPosition(Vec2{10.5f, 8.5f});  // beyond its radius: moved by hand
    world.step(kFrame);
    EXPECT_EQ(a.pathsPlanned(), searches + 1) << "a move by hand searches again from there";
    a.setDestination({10.5f, 1.5f, 0});
    EXPECT_EQ(a.pathsPlanned(), searches + 2) << "and so does a new destination";
}

TEST_F(Agent, NothingMovesWhileTheTimeScaleIsZero) {
    level(kLWall);
    NavAgent& a = agent(kInsideL);
    a.setDestination(kBeyondL);
    // The world is still stepped 60 times below; only scaled time stands still.
    world.clock().setTimeScale(0);
    run(1.0f);
    EXPECT_EQ(at(a), kInsideL);
    EXPECT_GT(a.remainingDistance(), 0.0f) << "the path is there, waiting";
    world.clock().setTimeScale(1);
    run(0.2f);
    EXPECT_NE(at(a), kInsideL);
}

TEST_F(Agent, SpeedAndAccelerationSetHowFarAStepGoes) {
    level({
        "##############",
        "#............#",
        "#............#",
        "##############",
    });
    // The goal is 11 units away, so no case gets near it within half a second, and y 2 is the
    // middle of the corridor, clear of both walls. An acceleration of 0 means no ramp at all.
    struct Case {
        float speed, acceleration, afterHalfSecond;
    } cases[] = {
        {2, 0, 1.0f},     // full speed at once
        {2, 8, 0.75f},    // 0.25 s to reach 2 u/s: 0.25 ramping (about 0.25 u), then 0.25 s at 2
        {10, 4, 0.5f},    // never reaches its top speed: half of 4 x 0.5 squared
    };
    for (const Case& c : cases) {
        NavAgent& a = agent({1.5f, 2.0f});
        a.speed = c.speed;
        a.acceleration = c.acceleration;
        a.setDestination({12.5f, 2.0f});
        run(0.5f);
        EXPECT_NEAR(at(a).x - 1.5f, c.afterHalfSecond, 0.05f) << c.speed << " " << c.acceleration;
        a.setSpeed(0);
        world.step(kFrame);
        world.destroy(a.gameObject());
        world.step(kFrame);
    }
}

TEST_F(Agent, ARebuiltMeshTakesTheAgentsOnFromWhereTheyStand) {
    std::vector<std::string> closed = {
        "#######",
        "#..#..#",
        "#..#..#",
        "#######",
    };
    level(closed);
    NavAgent& a = agent({1.5f, 1.5f});
    // The wall at x 3 shuts this room off, so the agent goes as far as it can and waits there.
    a.setDestination({5.5f, 1.5f});
    run(2.0f);
    EXPECT_NEAR(at(a).x, 3.0f - kRadius, kVoxel) << "stuck at the wall of its room";
    // Row 1 from the top is y 2 in a map of four rows. The gap is 1 wide, enough for an agent of 2
    // x 0.35 = 0.7.
    closed[1][3] = '.';  // open a doorway
    // No new destination is given: the rebuilt mesh alone must lead the agent through the doorway
    // to the old one.
    level(closed);
    run(3.0f);
    EXPECT_LT((at(a) - Vec2{5.5f, 1.5f}).length(), 0.01f);
}

TEST_F(Agent, TheSameStartsGiveTheSameSteps) {
    auto walk = [](World& w) {
        std::string error;
        w.system<NavigationSystem>().build(*NavGrid::fromRows(kLWall, ".", error), kRadius);
        GameObject& o = w.createObject("a");
        o.setPosition(kInsideL);
        NavAgent& a = o.addComponent<NavAgent>();
        std::vector<Vec3> steps;
        for (int i = 0; i < 120; ++i) {
            // The goal shifts by 0.01 each frame, so the comparison covers a changing destination
            // and not just one fixed path.
            a.setDestination(Vec2{kBeyondL.x + 0.01f * static_cast<float>(i), kBeyondL.y});
            w.step(kFrame);
            steps.push_back(o.position());
        }
        return steps;
    };
    World other;
    // Exact equality over 120 positions: state leaking from one world into the other, or a result
    // that varies between runs, would show here.
    EXPECT_EQ(walk(world), walk(other));
}

TEST_F(Agent, FieldsAreSetByNameAndBadValuesAreReported) {
    const TypeInfo* type = Registry::instance().find("NavAgent");
    ASSERT_NE(type, nullptr);
    GameObject& o = world.createObject("mummy");
    // Inactive while the component is added, so the bad values can be written before activation
    // checks them.
    o.setActive(false);
    NavAgent& a = o.addComponent<NavAgent>();
    for (const char* name : {"speed", "acceleration", "stoppingDistance", "radius"}) {
        const FieldInfo* f = type->field(name);
        ASSERT_NE(f, nullptr) << name;
        *static_cast<float*>(f->address(a)) = -1;
    }
    // Shows that the named fields point at the agent's own members and that the values go in
    // unchecked.
    EXPECT_EQ(a.speed, -1.0f);
    EXPECT_EQ(a.stoppingDistance, -1.0f);

    std::vector<std::string> errors;
    const LogSink previous = setLogSink([&](LogLevel l, std::string_view m) {
        if (l == LogLevel::Error) errors.emplace_back(m);
    });
    // Activation is what reports the values, one error for each of the four fields.
    o.setActive(true);
    // Put back before the ASSERT, because the sink refers to the local errors vector.
    setLogSink(previous);
    ASSERT_EQ(errors.size(), 4u);
    // The message names the object, the field and the value, so a wrong scene entry can be found
    // from the log.
    EXPECT_NE(errors[0].find("\"mummy\": speed is -1"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace tl::test
