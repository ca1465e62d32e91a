// Trigger contacts: who hears them, when, and how they end.
#include <functional>
#include <ostream>
#include <tuple>
#include <utility>

#include "PhysicsFixture.h"

namespace tl::test {
namespace {

/// Runs an action from inside the first contact step it hears.
class OnStay : public Component {
public:
    // Set by the test after the component is added; while it is empty, contact steps do nothing
    // here.
    std::function<void()> action;
    void onTriggerStay(Collider&) override {
        // The action is taken out before it is called, so later stays find nothing to run. It is
        // held in a local meanwhile, so it outlives this component if the action destroys the
        // object.
        if (auto a = std::exchange(action, nullptr)) a();
    }
};

TEST_F(PhysicsTest, AWalkThroughATriggerBeginsOnceStaysEachStepAndEndsOnce) {
    trigger("zone", {0, 0});
    GameObject& player = mover("player", {-2, 0}, "dynamic");
    // The steps put the player on tenths, and those from -0.8 to 0.8 lie inside the overlap, which
    // makes the 17 stays counted below. At -0.9 and 0.9 it is just outside.
    for (int i = 0; i < 40; ++i) walk(player, {0.1f, 0});  // from x -2 to 2, through the zone

    EXPECT_EQ(with("enter"), (Lines{"enter zone player", "enter player zone"}));
    EXPECT_EQ(with("exit"), (Lines{"exit zone player", "exit player zone"}));
    // Overlapping from x -0.86 to 0.86 (radius 0.35, half size 0.5, Box2D's 0.01 skin): 17 steps.
    EXPECT_EQ(with("stay zone").size(), 17u);
    EXPECT_EQ(with("stay player").size(), 17u);
    EXPECT_EQ(lines.front(), "enter zone player") << "enter comes before the stays";
    EXPECT_EQ(lines.back(), "exit player zone") << "exit comes after the stays";
}

// One stride carries the player from outside to the zone's centre, and the next one out again. The
// enter and the exit must each be there after their own step, not one step later.
TEST_F(PhysicsTest, ContactsReportTheOverlapOfTheStepJustTaken) {
    trigger("zone", {0, 0});
    GameObject& player = mover("player", {-3, 0}, "dynamic");
    walk(player, {3, 0});
    EXPECT_EQ(with("enter"), (Lines{"enter zone player", "enter player zone"}));
    walk(player, {3, 0});
    EXPECT_EQ(with("exit"), (Lines{"exit zone player", "exit player zone"}));
}

// A contact needs at least one side that can move: the zone is static, so a static agent, or one
// with a collider but no Rigidbody, crosses it unnoticed.
TEST_F(PhysicsTest, AgentDrivenBodiesMeetStaticTriggersAndStaticsMeetNothing) {
    struct Case {
        const char* bodyType;  // nullptr: no Rigidbody at all
        bool meets;
    };
    for (Case c : {Case{"dynamic", true}, Case{"kinematic", true}, Case{"static", false}, Case{nullptr, false}}) {
        SCOPED_TRACE(c.bodyType ? c.bodyType : "no body");
        lines.clear();
        BoxCollider& zone = trigger("zone", {0, 0});
        GameObject& agent = c.bodyType ? mover("agent", {-3, 0}, c.bodyType) : object("agent", {-3, 0});
        // Without a body the log and the collider are added by hand, with the same 0.35 radius, so
        // that the missing Rigidbody is the only difference between the cases.
        if (!c.bodyType) {
            logged(agent);
            agent.addComponent<CircleCollider>().radius = 0.35f;
        }
        // Of the stops at -2, -1, 0, 1, 2 and 3 only 0 overlaps the zone, so the enter and the
        // exit come from neighbouring steps.
        for (int i = 0; i < 6; ++i) walk(agent, {1, 0});  // x -3 to 3
        const Lines both = c.meets ? Lines{"enter zone agent", "enter agent zone", "exit zone agent", "exit agent zone"}
                                   : Lines{};
        // Enters are gathered first and exits appended, to match the order of the expected list;
        // the stays in between are left out of the comparison.
        Lines seen = with("enter");
        for (auto& l : with("exit")) seen.push_back(l);
        EXPECT_EQ(seen, both);
        world.destroy(agent);
        world.destroy(zone.gameObject());
        // Destroyed objects are cleared away by this step, before the next case puts a zone and an
        // agent with the same names in the same places.
        world.step(kFrame);
    }
}

TEST_F(PhysicsTest, TwoKinematicTriggersMeetAndTwoSolidsReportNothing) {
    GameObject& a = mover("a", {0, 0}, "kinematic", 0.5f, true);
    mover("b", {3, 0}, "kinematic", 0.5f, true);
    mover("c", {0, -3}, "dynamic", 0.5f);
    wall("wall", {0, -4.5f}, {4, 1});
    // Brings a to x 2.5, half a unit from b, where two radii of 0.5 overlap. Neither body is
    // dynamic, and the triggers must still report each other.
    walk(a, {2.5f, 0});
    EXPECT_EQ(with("enter"), (Lines{"enter a b", "enter b a"}));
    EXPECT_TRUE(with("enter c").empty()) << "a solid body against a solid wall reports nothing";
}

// Only the listening components are disabled here; the colliders stay on. Disabling a collider is
// another matter, as it ends the contact.
TEST_F(PhysicsTest, DisabledComponentsStillHearContacts) {
    trigger("zone", {0, 0}).gameObject().getComponent<ContactLog>()->setEnabled(false);
    GameObject& player = mover("player", {-3, 0}, "dynamic");
    player.getComponent<ContactLog>()->setEnabled(false);
    walk(player, {3, 0});
    walk(player, {3, 0});
    EXPECT_EQ(with("enter"), (Lines{"enter zone player", "enter player zone"}));
    EXPECT_EQ(with("exit"), (Lines{"exit zone player", "exit player zone"}));
}

// Each way of ending a contact, done between frames (as from a per-frame step) or from inside
// a contact callback: both sides hear the exit exactly once, and nothing after it.
struct EndCase {
    // Becomes part of the generated test name, so it may hold only letters and digits and must
    // differ from case to case.
    const char* name;
    std::function<void(World&, GameObject& zone, GameObject& player)> end;
    bool atOnce = true;  // the pair is gone from this frame's physics phase on
};
// GoogleTest finds this by argument lookup, so it has to stay in the namespace of EndCase. Without
// it a failing parameter is printed as raw bytes.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }


// The parameter pairs a way of ending the contact with whether that happens inside a callback
// (true) or between frames (false).
class EndContact : public PhysicsTest, public ::testing::WithParamInterface<std::tuple<EndCase, bool>> {};

TEST_P(EndContact, BothSidesHearTheExitOnce) {
    const auto& [c, fromCallback] = GetParam();
    GameObject& zone = trigger("zone", {0, 0}).gameObject();
    GameObject& player = mover("player", {0, 0}, "dynamic");
    // The first step begins the contact, one enter for each side. The log is then cleared, so what
    // follows holds only the ending.
    world.step(kFrame);
    ASSERT_EQ(with("enter").size(), 2u);
    lines.clear();
    if (fromCallback) {
        // The action waits for the zone's next stay and so runs in the middle of contact delivery.
        // The end function is copied into it, because a structured binding cannot be captured by
        // name before C++20.
        zone.addComponent<OnStay>().action = [&, end = c.end] { end(world, zone, player); };
    } else {
        c.end(world, zone, player);
    }
    // Several steps, so that a late exit has time to arrive and a repeated exit or a new enter
    // would show up.
    for (int i = 0; i < 5; ++i) world.step(kFrame);

    EXPECT_EQ(with("exit"), (Lines{"exit zone player", "exit player zone"}));
    EXPECT_TRUE(with("enter").empty()) << "no contact begins again";
    EXPECT_TRUE(lines.back().rfind("exit", 0) == 0) << "nothing after the exit; last: " << lines.back();
    // Inside a callback a stay has already been delivered by the time the contact ends, and a
    // destroyed Rigidbody lasts until the end of its frame, so neither can promise a log without
    // stays.
    if (!fromCallback && c.atOnce) {
        EXPECT_TRUE(with("stay").empty()) << "no step of contact after it ended";
    }
}

// Seven endings, each with both values of the flag, give 14 tests.
INSTANTIATE_TEST_SUITE_P(
    Physics, EndContact,
    ::testing::Combine(
        ::testing::Values(
            EndCase{"TriggerSwitchedOff", [](World&, GameObject& z, GameObject&) { z.getComponent<BoxCollider>()->setEnabled(false); }},
            EndCase{"TriggerDeactivated", [](World&, GameObject& z, GameObject&) { z.setActive(false); }},
            EndCase{"TriggerDestroyed", [](World& w, GameObject& z, GameObject&) { w.destroy(z); }},
            EndCase{"PlayerColliderOff", [](World&, GameObject&, GameObject& p) { p.getComponent<CircleCollider>()->setEnabled(false); }},
            EndCase{"PlayerDeactivated", [](World&, GameObject&, GameObject& p) { p.setActive(false); }},
            EndCase{"PlayerDestroyed", [](World& w, GameObject&, GameObject& p) { w.destroy(p); }},
            // The body goes at the end of the frame; the collider is static from then on.
            EndCase{"PlayerBodyDestroyed", [](World& w, GameObject&, GameObject& p) { w.destroy(*p.getComponent<Rigidbody>()); },
                    false}),
        ::testing::Bool()),
    [](const auto& tp) {
        // Joins the case and the moment into one unique name, such as TriggerDestroyedInCallback.
        return std::string(std::get<0>(tp.param).name) + (std::get<1>(tp.param) ? "InCallback" : "BetweenFrames");
    });

// By the next step the collider is on again, just as it was before, so comparing its state alone
// would show no change. The interruption must still be told, as an exit and an enter within one
// step, followed by the stay.
TEST_F(PhysicsTest, SwitchedOffAndOnWithinAFrameTheContactEndsAndBeginsAgain) {
    BoxCollider& zone = trigger("zone", {0, 0});
    mover("player", {0, 0}, "dynamic");
    world.step(kFrame);
    lines.clear();
    zone.setEnabled(false);
    zone.setEnabled(true);
    world.step(kFrame);
    EXPECT_EQ(lines, (Lines{"exit zone player", "exit player zone", "enter zone player", "enter player zone",
                            "stay zone player", "stay player zone"}));
}

// With a time scale of 0 frames still run, but physics does not step: moved objects keep their new
// places, overlaps are not resolved and contact changes wait for the resume.
TEST_F(PhysicsTest, WhilePausedNothingStepsAndNoContactCallbackRuns) {
    trigger("zone", {0, 0});
    trigger("other", {0, 5});
    GameObject& player = mover("player", {0, 0}, "dynamic");
    world.step(kFrame);
    lines.clear();

    world.clock().setTimeScale(0);
    player.setPosition({0, 5, 0});  // out of the zone, into the other trigger
    GameObject& stuck = mover("stuck", {10.3f, 0}, "dynamic", 0.5f);
    wall("wall", {11, 0}, {1, 4});  // stuck sinks 0.3 into it
    for (int i = 0; i < 10; ++i) world.step(kFrame);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(stuck.position().xy(), (Vec2{10.3f, 0})) << "no step pushed it out of the wall";
    EXPECT_EQ(player.position().xy(), (Vec2{0, 5}));

    world.clock().setTimeScale(1);
    // A single step reports both changes made during the pause: the zone left behind and the other
    // trigger now overlapped.
    world.step(kFrame);
    EXPECT_EQ(with("exit"), (Lines{"exit zone player", "exit player zone"}));
    EXPECT_EQ(with("enter"), (Lines{"enter other player", "enter player other"}));
    EXPECT_LT(stuck.position().x, 10.3f) << "stepping again pushes it out";
}

// The two triggers part in different ways during a pause. The disabled one still exists, so its
// exit can wait; the destroyed one has to be reported before it goes, even though no physics step
// runs.
TEST_F(PhysicsTest, ContactsEndedWhilePausedWaitForTheResumeUnlessTheirObjectGoes) {
    BoxCollider& a = trigger("a", {0, 0});
    BoxCollider& b = trigger("b", {0, 0});
    mover("player", {0, 0}, "dynamic");
    world.step(kFrame);
    lines.clear();

    world.clock().setTimeScale(0);
    a.setEnabled(false);
    world.step(kFrame);
    world.step(kFrame);
    EXPECT_TRUE(lines.empty());
    world.destroy(b.gameObject());
    world.step(kFrame);
    // The whole log is compared, so this also shows that the exit of a is still held back.
    EXPECT_EQ(lines, (Lines{"exit b player", "exit player b"})) << "heard before b was freed";
    lines.clear();

    world.clock().setTimeScale(1);
    world.step(kFrame);
    // The held exit is delivered once, by the first step after the resume, and b is not mentioned
    // again.
    EXPECT_EQ(lines, (Lines{"exit a player", "exit player a"}));
}

// The new trigger is made while a step's contacts are being delivered and overlaps the player at
// once, but it takes no part in that step; its enter comes with the following one.
TEST_F(PhysicsTest, CallbacksMayCreateTriggersThatBeginOnTheNextStep) {
    GameObject& zone = trigger("zone", {0, 0}).gameObject();
    mover("player", {0, 0}, "dynamic");
    zone.addComponent<OnStay>().action = [this] { trigger("late", {0, 0}); };
    world.step(kFrame);
    EXPECT_TRUE(with("enter late").empty());
    world.step(kFrame);
    EXPECT_EQ(with("enter late"), (Lines{"enter late player"}));
}

TEST_F(PhysicsTest, StaticCollidersMovedByCodeAreFollowedAtOnceNearABodyAndWithinASweepElsewhere) {
    // Forty more static colliders, far from the player, so that the zone is not the only one the
    // sweep has to look after.
    for (int i = 0; i < 40; ++i) wall("far wall " + std::to_string(i), {100.0f + 2 * static_cast<float>(i), 100}, {1, 1});
    BoxCollider& zone = trigger("zone", {20, 0});
    mover("player", {0, 0}, "dynamic");
    world.step(kFrame);

    // Far from any moving body, a move shows within the sweep of 8 frames.
    zone.gameObject().setPosition({0.5f, 0, 0});
    int frames = 0;
    // Stops at the first enter and gives up after 8 frames, so a slower sweep fails the check
    // below. The count only serves its message.
    while (with("enter").empty() && frames < 8) {
        world.step(kFrame);
        ++frames;
    }
    EXPECT_EQ(with("enter"), (Lines{"enter zone player", "enter player zone"})) << "after " << frames << " frames";
    // Near the player, a change shows on the next step.
    zone.size = {0.1f, 0.1f};
    zone.gameObject().setPosition({1.5f, 0, 0});
    // A single step must do here, with no wait for the sweep. The shrunken zone begins at x 1.45,
    // well clear of the player's edge at 0.35.
    world.step(kFrame);
    EXPECT_EQ(with("exit"), (Lines{"exit zone player", "exit player zone"}));
}

}  // namespace
}  // namespace tl::test
