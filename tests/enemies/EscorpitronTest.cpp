// The scorpion robot: its target draw, the far test at arrival, ten seconds of hiding on scaled
// time, and the level data it cannot roam with.
#include "MummyFixture.h"
#include "enemies/Escorpitron.h"

namespace tl::test {
namespace {

constexpr Vec2 kRobotStart{2.5f, 3.5f};

class Robot : public MummyTest {
protected:
    /// Targets tagged "TPosition" at `targets`, hiding spots tagged "EscorpiPos" at `spots` (at
    /// z = 4), the player at `playerAt`, the robot at kRobotStart: an agent (speed 6, no
    /// acceleration, stopping distance 0), a sprite, a looping sound, a "Sting" child.
    Escorpitron& makeRobot(const std::vector<Vec2>& targets, const std::vector<Vec2>& spots, Vec2 playerAt) {
        buildMesh();
        makePlayer(playerAt);
        for (std::size_t i = 0; i < targets.size(); ++i) marker("Target" + std::to_string(i), "TPosition", targets[i]);
        for (std::size_t i = 0; i < spots.size(); ++i) marker("Spot" + std::to_string(i), "EscorpiPos", spots[i], 4);
        GameObject& r = world.createObject("Robot");
        r.setPosition(kRobotStart);
        auto& agent = r.addComponent<NavAgent>();
        agent.speed = 6;
        agent.acceleration = 0;
        r.addComponent<SpriteRenderer>();
        auto& sound = r.addComponent<AudioSource>();
        sound.setClip(silence("whirr", 30));
        sound.setLoop(true);
        sound.play();
        world.createObject("Sting", &r);
        robot = &r.addComponent<Escorpitron>();
        return *robot;
    }
    void marker(const std::string& name, const char* tag, Vec2 at, float z = 0) {
        GameObject& o = world.createObject(name);
        o.setTag(tag);
        o.setPosition({at.x, at.y, z});
    }
    void clear() {
        for (GameObject* o : world.roots()) world.destroy(*o);
        world.endFrame();
        errors.clear();
    }
    GameObject& body() const { return robot->gameObject(); }
    NavAgent& nav() const { return *body().getComponent<NavAgent>(); }
    bool seen() const { return body().getComponent<SpriteRenderer>()->enabled(); }
    bool sounding() const { return body().getComponent<AudioSource>()->isPlaying(); }
    bool stingOn() const { return body().findChild("Sting")->activeSelf(); }
    /// Steps until the robot has been stopped at its target for a frame (at most 5 s).
    void runUntilArrival() {
        for (int i = 0; i < 300 && !(nav().hasPath() && nav().remainingDistance() <= 0); ++i) world.step(kFrame);
        world.step(kFrame);
    }

    Escorpitron* robot = nullptr;
};

TEST_F(Robot, TheFirstTargetIsNeverIndexZeroAndARepeatNeedsTheHidingSpotToDiffer) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        clear();
        world.random().reseed(seed);
        makeRobot({{6.5f, 3.5f}, {10.5f, 3.5f}, {14.5f, 3.5f}}, {{20.5f, 1.5f}}, {3.5f, 3.5f});
        world.step(kFrame);
        ASSERT_NE(robot->target(), 0) << "seed " << seed;
    }
    // With the last target 1 and the hiding spot 0, a draw of 1 again is taken.
    int repeats = 0;
    for (int i = 0, last = robot->target(); i < 60; ++i, last = robot->target()) {
        robot->CheckPosition();
        repeats += robot->target() == last;
    }
    EXPECT_GT(repeats, 0);
}

TEST_F(Robot, ArrivingWithThePlayerAtExactlyEightItVanishesToAHidingSpotAtSevenNineItTurnsAtOnce) {
    struct Case {
        float playerX;
        bool vanishes;
    } cases[] = {{14.5f + 8.0f, true}, {14.5f + 7.9f, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.playerX);
        clear();
        // Two targets: the first draw is index 1, at x 14.5 on the player's line.
        makeRobot({{6.5f, 1.5f}, {14.5f, 3.5f}}, {{20.5f, 5.5f}}, {k.playerX, 3.5f});
        runUntilArrival();
        EXPECT_EQ(robot->hidden(), k.vanishes);
        EXPECT_EQ(seen(), !k.vanishes);
        EXPECT_EQ(sounding(), !k.vanishes);
        EXPECT_EQ(stingOn(), !k.vanishes) << "what the level data hangs on the robot hides with it";
        EXPECT_EQ(nav().enabled(), !k.vanishes);
        if (k.vanishes) {
            EXPECT_EQ(body().position(), (Vec3{20.5f, 5.5f, 0})) << "at the hiding spot's x and y, on z = 0";
        } else {
            EXPECT_EQ(robot->target(), 0) << "off to the other target in the same frame";
            EXPECT_FALSE(nav().isStopped());
            EXPECT_EQ(nav().destination(), (Vec3{6.5f, 1.5f, 0}));
        }
    }
}

TEST_F(Robot, AHiddenRobotWalksAgainExactlyTenSecondsOfGameTimeLater) {
    makeRobot({{6.5f, 1.5f}, {6.5f, 5.5f}}, {{20.5f, 5.5f}}, {20.5f, 1.5f});
    runUntilArrival();
    ASSERT_TRUE(robot->hidden());
    world.clock().setTimeScale(0);
    run(5);  // a pause of 5 s counts nothing
    world.clock().setTimeScale(0.5f);
    run(19.9f);  // 9.95 s of game time
    EXPECT_TRUE(robot->hidden());
    EXPECT_EQ(body().position(), (Vec3{20.5f, 5.5f, 0}));
    world.clock().setTimeScale(1);
    run(0.1f);
    EXPECT_FALSE(robot->hidden());
    EXPECT_TRUE(seen());
    EXPECT_TRUE(sounding());
    EXPECT_TRUE(stingOn());
    run(0.5f);
    EXPECT_LT(body().position().x, 20.0f) << "walking from the hiding spot";
}

TEST_F(Robot, WithoutTwoTargetsOrAHidingSpotTheRobotLogsOnceAndStandsStill) {
    struct Case {
        std::vector<Vec2> targets, spots;
        const char* fragment;
    } cases[] = {{{{10.5f, 3.5f}}, {{20.5f, 5.5f}}, "1 object tagged \"TPosition\""},
                 {{}, {{20.5f, 5.5f}}, "0 objects tagged \"TPosition\""},
                 {{{10.5f, 3.5f}, {14.5f, 3.5f}}, {}, "no object tagged \"EscorpiPos\""}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.fragment);
        clear();
        makeRobot(k.targets, k.spots, {22.5f, 3.5f});
        run(2);
        EXPECT_TRUE(robot->halted());
        EXPECT_EQ(body().position().xy(), kRobotStart);
        EXPECT_FALSE(robot->hidden());
        EXPECT_EQ(errors.size(), 1u);
        EXPECT_TRUE(logged({"Escorpitron", "\"Robot\"", k.fragment, "stands still"}));
    }
}

}  // namespace
}  // namespace tl::test
