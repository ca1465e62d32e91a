// Playback: the animator's and the state's speed, the enabled flag, and the time scale.
#include "AnimFixture.h"

namespace tl::animtest {
namespace {

// The weight equals the clip time in seconds, so these tests can read from the painter how far
// playback has come.
std::shared_ptr<AnimationClip> ramp(float length = 1) {
    auto c = std::make_shared<AnimationClip>();
    c->name = "ramp";
    c->length = length;
    c->addTrack({"", "Painter", "weight"}).key(0, 0.0f).key(length, length);
    return c;
}

/// "Idle" plays a ramp; the trigger "go" leads to "Next".
std::shared_ptr<AnimatorController> withTrigger() {
    // The state made by single() is called "Play", the name the transition has to use. "Next" gets
    // a ramp of its own, so the weight starts again from 0 there.
    auto m = single(ramp());
    m->addParameter("go", ParamType::Trigger);
    m->addState("Next", ramp());
    m->addTransition("Play", "Next", {Condition::set("go")});
    return m;
}

using Playback = AnimTest;

TEST_F(Playback, AnimatorAndStateSpeedsMultiply) {
    struct Case {
        float animatorSpeed, stateSpeed, expected;
    } cases[] = {{1, 1, 0.5f}, {2, 1, 1.0f}, {1, 0.5f, 0.25f}, {2, 0.5f, 0.5f}, {0, 1, 0}};
    // The expected weight is 0.5 s times both speeds; 2 and 0.5 give 0.5 again. The ramp of 4 s
    // keeps even the fastest case, at 1.0, far from the end, where the value would be held.
    for (auto c : cases) {
        Animator& a = animated(single(ramp(4), c.stateSpeed));
        a.speed = c.animatorSpeed;
        run(0.5f);
        EXPECT_NEAR(painter(a).weight, c.expected, 1e-4) << c.animatorSpeed << " x " << c.stateSpeed;
    }
    // Quicksand halves the player's animation speed and doubles it back.
    Animator& player = animated(single(ramp(4)), "Player");
    // A change of speed applies only to the time that follows: 0.5 s at half speed adds 0.25 and
    // 0.5 s at full speed adds 0.5, which makes 0.75.
    player.speed *= 0.5f;
    run(0.5f);
    player.speed *= 2.0f;
    run(0.5f);
    EXPECT_NEAR(painter(player).weight, 0.75f, 1e-4);
}

TEST_F(Playback, SpeedZeroFreezesTheClipButNotTheStateMachine) {
    Animator& a = animated(withTrigger());
    a.speed = 0;
    run(0.2f);
    a.setTrigger("go");
    // One step must be enough for the transition, and the new state's clip then stays at exactly
    // 0.
    world.step(kFrame);
    EXPECT_EQ(a.stateName(), "Next");
    EXPECT_EQ(a.normalizedTime(), 0);
}

TEST_F(Playback, ADisabledAnimatorKeepsItsStateAndParameters) {
    // A torch support: its animator is off until a torch is placed, then plays "Placed".
    auto m = std::make_shared<AnimatorController>();
    m->addParameter("Placed", ParamType::Bool);
    auto lit = ramp();
    lit->addTrack({"", "Painter", "sprite"}).key(0, sprites.key("lit"));
    m->addState("Empty");
    m->addState("Placed", lit);
    // Conditions compare numbers, so 1 stands for true.
    m->addTransition("Empty", "Placed", {Condition::equals("Placed", 1)});
    Animator& a = animated(m, "Support");
    Painter& p = painter(a);
    p.sprite = sprites.get("support");
    // Disabled before its first step, the animator has not entered any state, which is why its
    // state name is empty below.
    a.setEnabled(false);
    run(0.5f);
    EXPECT_EQ(a.stateName(), "");
    EXPECT_EQ(p.sprite->name, "support");

    a.setEnabled(true);
    a.setBool("Placed", true);
    run(0.5f);
    EXPECT_EQ(a.stateName(), "Placed");
    EXPECT_EQ(p.sprite->name, "lit");
    // The ramp lasts 1 s, so normalized time reads as seconds and 0.25 s of play adds 0.25.
    const double at = a.normalizedTime();

    a.setEnabled(false);
    run(0.5f);
    EXPECT_EQ(a.normalizedTime(), at);
    a.setEnabled(true);
    run(0.25f);
    EXPECT_NEAR(a.normalizedTime(), at + 0.25, 1e-4);  // continues where it stopped
    EXPECT_TRUE(a.getBool("Placed"));
}

TEST_F(Playback, TimeScaleZeroStopsScaledAnimatorsOnly) {
    // Both animators share this controller, yet each keeps its own state and triggers.
    auto m = withTrigger();
    auto events = ramp();
    events->addEvent(0.1f, "Collect");
    m->addState("Events", events);
    // Reuses the trigger of the first transition. Taking that one spends it, so the menu stays in
    // "Next" until "go" is set again.
    m->addTransition("Next", "Events", {Condition::set("go")});
    Animator& game = animated(m, "Game");
    Animator& menu = animated(m, "Menu");
    menu.unscaledTime = true;
    run(0.2f);
    world.clock().setTimeScale(0);
    game.setTrigger("go");
    menu.setTrigger("go");
    run(0.5f);
    EXPECT_EQ(game.stateName(), "Play");  // no transition, no playback while paused
    EXPECT_NEAR(painter(game).weight, 0.2f, 1e-4);
    EXPECT_EQ(menu.stateName(), "Next");
    // About 0.5 and not 0.7, because entering "Next" starts its ramp from 0.
    EXPECT_NEAR(painter(menu).weight, 0.5f, 0.02f);

    menu.setTrigger("go");
    run(0.5f);
    EXPECT_EQ(menu.stateName(), "Events");
    EXPECT_EQ(painter(menu).calls, std::vector<std::string>{"Collect"});

    world.clock().setTimeScale(1);
    // The trigger set during the pause was kept and takes effect in the first step after it.
    world.step(kFrame);
    EXPECT_EQ(game.stateName(), "Next");
}

}  // namespace
}  // namespace tl::animtest
