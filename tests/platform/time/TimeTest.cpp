// Frame time, delayed calls, timed sequences and the random generator, all on scaled time.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace tl {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Rounds to the nearest whole number of frames: 3.01 seconds at 1/60 gives 180.6, so 181 steps.
// The seconds are real time; the world's time scale is applied inside each step.
void run(World& w, float seconds, float frame = kFrame) {
    for (int i = 0, n = static_cast<int>(seconds / frame + 0.5f); i < n; ++i) w.step(frame);
}

// Records what the scheduler calls. In the sequences, the text before the first co_await is pushed
// as soon as the sequence starts, and each later one shows that a wait has ended.
struct Timed : Component {
    int drains = 0, pings = 0;
    std::vector<std::string> steps;
    void Drain() { ++drains; }
    void Ping() { ++pings; }
    Sequence Blink() {
        steps.push_back("off");
        co_await waitSeconds(0.2f);
        steps.push_back("on");
        co_await waitSeconds(0.2f);
        steps.push_back("done");
    }
    Sequence Frames() {
        steps.push_back("a");
        co_await nextFrame();
        steps.push_back("b");
    }
    bool ready = false;
    Sequence Until() {
        // The condition captures this, so it must not be checked once the component is destroyed.
        co_await waitUntil([this] { return ready; });
        steps.push_back("ready");
    }
    // Makes these methods reachable by name for invoke() and startSequence(). Frames and Until are
    // not listed, so the tests start them from the Sequence object instead.
    static void describe(TypeBuilder<Timed>& t) {
        t.op("Drain", &Timed::Drain);
        t.op("Ping", &Timed::Ping);
        t.op("Blink", &Timed::Blink);
    }
};

class Time : public ::testing::Test {
protected:
    // Runs after the members below are built. The component therefore exists before its type is
    // registered, but the names are known before any test body uses them.
    void SetUp() override { TL_REGISTER(Timed); }
    World world;
    Timed& timed = world.createObject("t").addComponent<Timed>();
};

TEST_F(Time, FrameTimeIsClampedThenScaled) {
    // A 0.5 second frame is cut to 0.1, half speed turns 0.05 into 0.025, and a negative frame
    // counts as 0 instead of running time backwards.
    struct Case {
        float real, scale, expected;
    } cases[] = {{0.016f, 1, 0.016f}, {0.5f, 1, 0.1f}, {0.05f, 0.5f, 0.025f}, {0.05f, 0, 0}, {-1, 1, 0}};
    for (auto c : cases) {
        world.clock().setTimeScale(c.scale);
        world.step(c.real);
        EXPECT_FLOAT_EQ(world.deltaTime(), c.expected) << c.real << " x " << c.scale;
    }
}

TEST_F(Time, RepeatingCallCountsScaledSecondsAndStopsWhileTheScaleIsZero) {
    timed.invokeRepeating("Drain", 1, 1);
    // The 181 frames reach about 3.017 seconds, just past the third call at 3, so rounding in the
    // summed frame times cannot lose it.
    run(world, 3.01f);
    EXPECT_EQ(timed.drains, 3);
    world.clock().setTimeScale(0);
    run(world, 5);
    EXPECT_EQ(timed.drains, 3);
    world.clock().setTimeScale(1);
    // The five paused seconds add nothing, neither at once nor as calls made up later. One more
    // second reaches the fourth call.
    run(world, 1);
    EXPECT_EQ(timed.drains, 4);
}

TEST_F(Time, ADelayedCallMadeJustBeforeDeactivationStillRuns) {
    timed.invoke("Ping", 1);
    timed.gameObject().setActive(false);
    run(world, 1.1f);
    EXPECT_EQ(timed.pings, 1);
}

TEST_F(Time, DelayedCallsEndWithTheirObjectAndCanBeCancelled) {
    timed.invoke("Ping", 0.5f);
    timed.invoke("Drain", 0.5f);
    EXPECT_TRUE(timed.isInvoking("Ping"));
    // Cancelling goes by method name: Drain, set for the same moment, must still run.
    timed.cancelInvoke("Ping");
    EXPECT_FALSE(timed.isInvoking("Ping"));
    run(world, 1);
    EXPECT_EQ(timed.pings, 0);
    EXPECT_EQ(timed.drains, 1);

    timed.invoke("Ping", 0.5f);
    world.destroy(timed.gameObject());
    run(world, 1);  // must not touch the destroyed component
    SUCCEED();
}

TEST_F(Time, SequenceWaitsScaledSecondsAndStartsAtOnce) {
    timed.startSequence(timed.Blink());
    EXPECT_EQ(timed.steps, std::vector<std::string>{"off"});
    world.clock().setTimeScale(0);
    run(world, 1);
    EXPECT_EQ(timed.steps.size(), 1u) << "nothing waits out while the time scale is 0";
    world.clock().setTimeScale(1);
    // 0.19 seconds rounds to 11 frames, about 0.183, just short of the first 0.2 wait. The 15
    // frames that follow bring the total to about 0.433, past both waits.
    run(world, 0.19f);
    EXPECT_EQ(timed.steps.size(), 1u);
    run(world, 0.25f);
    EXPECT_EQ(timed.steps, (std::vector<std::string>{"off", "on", "done"}));
    EXPECT_EQ(world.scheduler().runningSequences(), 0u);
}

TEST_F(Time, SequenceStopsForGoodWhenItsObjectIsDeactivated) {
    timed.startSequence(timed.Blink());
    world.step(kFrame);
    timed.gameObject().setActive(false);
    // Switching the object on again does not resume the sequence. Were it only suspended, one
    // second would be enough to add "on" and "done".
    timed.gameObject().setActive(true);
    run(world, 1);
    EXPECT_EQ(timed.steps, std::vector<std::string>{"off"});
}

TEST_F(Time, SequenceStartedByNameWaitsFramesAndConditions) {
    timed.startSequence("Blink");
    EXPECT_EQ(timed.steps, std::vector<std::string>{"off"});
    // Blink is still in its first wait. Only one unpaused frame follows in this test, so it cannot
    // add "on" to the lists checked below.
    timed.steps.clear();

    timed.startSequence(timed.Frames());
    EXPECT_EQ(timed.steps, std::vector<std::string>{"a"});
    world.step(kFrame);
    EXPECT_EQ(timed.steps, (std::vector<std::string>{"a", "b"}));

    timed.steps.clear();
    timed.startSequence(timed.Until());
    world.clock().setTimeScale(0);
    world.step(kFrame);
    EXPECT_TRUE(timed.steps.empty());
    timed.ready = true;
    world.step(kFrame);
    EXPECT_EQ(timed.steps, std::vector<std::string>{"ready"}) << "conditions are checked while paused too";
}

TEST_F(Time, SequenceThatDeactivatesItsOwnObjectEndsCleanly) {
    struct SelfStop : Component {
        int after = 0;
        // The object is switched off from within the sequence itself, while the scheduler is
        // running it. The counter after the second wait would show if it were ever resumed.
        Sequence Run() {
            co_await nextFrame();
            gameObject().setActive(false);
            co_await nextFrame();
            ++after;
        }
    };
    auto& s = world.createObject("s").addComponent<SelfStop>();
    s.startSequence(s.Run());
    run(world, 0.2f);
    EXPECT_EQ(s.after, 0);
    EXPECT_EQ(world.scheduler().runningSequences(), 0u);
}

TEST(Random, RangesKeepTheirBoundsAndASeedFixesTheDraws) {
    Random a(42), b(42);
    bool sawLow = false, sawHigh = false;
    // Both generators must make the same draws in the same order, an int and then a float. A draw
    // from just one of them would put the two out of step.
    for (int i = 0; i < 10000; ++i) {
        int v = a.range(0, 3);
        ASSERT_EQ(v, b.range(0, 3));
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3) << "the upper bound is excluded";
        sawLow |= v == 0;
        sawHigh |= v == 2;
        float f = a.range(0.05f, 0.2f);
        ASSERT_EQ(f, b.range(0.05f, 0.2f));
        ASSERT_GE(f, 0.05f);
        ASSERT_LE(f, 0.2f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty int range gives its lower bound, although the upper bound is otherwise excluded.
    EXPECT_EQ(a.range(5, 5), 5);
    Random c(43);
    EXPECT_NE(Random(42).next(), c.next());
}

TEST(Random, TheFloatRangeIncludesBothEnds) {
    // Enough draws over 2^24 steps to see 0 and 1 would take too long; check the mapping instead.
    Random r(1);
    // Each starts at the opposite end, so that the draws pull it outwards. With even draws, about
    // 20 of the 200000 fall within 1e-4 of each end, and the fixed seed gives the same result on
    // every run.
    float lo = 1, hi = 0;
    for (int i = 0; i < 200000; ++i) {
        float f = r.range(0.0f, 1.0f);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
    }
    EXPECT_LT(lo, 1e-4f);
    EXPECT_GT(hi, 1 - 1e-4f);
}

}  // namespace
}  // namespace tl
