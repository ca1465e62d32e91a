// Drawn-only animators: played only when a frame is drawn, they show what a stepped one would
// at that time; a controller that does more than change how things look is refused.
#include "AnimFixture.h"

namespace tl::animtest {
namespace {

/// A looping flicker: a sprite every third of the loop and a weight rising over it.
std::shared_ptr<AnimationClip> flicker(Sprites& sprites) {
    auto c = std::make_shared<AnimationClip>();
    c->name = "flicker";
    c->length = 0.45f;
    c->loop = true;
    // Each sprite stays for 0.15 s. The last one, "c", runs from 0.3 s to the end at 0.45 s, where
    // the loop brings back "a".
    c->addTrack({"", "Painter", "sprite"}).key(0, sprites.key("a")).key(0.15f, sprites.key("b")).key(0.3f, sprites.key("c"));
    // The last key repeats the first value, so the weight does not jump where the loop wraps.
    c->addTrack({"", "Painter", "weight"}).key(0, 1.0f).key(0.15f, 0.9f).key(0.3f, 1.05f).key(0.45f, 1.0f);
    return c;
}

using DrawnOnly = AnimTest;

// Both animators live in one world and get the same steps, so the stepped one serves as the
// reference in every drawn frame.
TEST_F(DrawnOnly, ShowsInEachDrawnFrameWhatASteppedOneShowsAndNothingMovesBetween) {
    // Frames of uneven length, a pause, and draws only every few frames.
    struct Case {
        const char* name;
        float speed, stateSpeed;
        bool unscaled;
    } cases[] = {{"plain", 1, 1, false}, {"fast", 1.7f, 1, false}, {"slow state", 0.5f, 0.8f, false},
                 {"unscaled", 1, 1, true}};
    // A fresh world per case starts from new objects and a new clock, so nothing carries over from
    // the case before.
    for (const Case& c : cases) {
        World w;
        auto make = [&](bool drawnOnly) -> Animator& {
            GameObject& o = w.createObject(drawnOnly ? "Drawn" : "Stepped");
            o.addComponent<Painter>();
            auto& a = o.addComponent<Animator>();
            a.controller = single(flicker(sprites), c.stateSpeed);
            a.speed = c.speed;
            a.unscaledTime = c.unscaled;
            a.drawnOnly = drawnOnly;
            return a;
        };
        Painter& stepped = painter(make(false));
        Painter& drawn = painter(make(true));
        for (int frame = 0; frame < 300; ++frame) {
            // For 60 frames the scaled cases stand still while "unscaled" plays on. Draws continue
            // during the pause, so both behaviours are compared there too.
            w.clock().setTimeScale(frame >= 100 && frame < 160 ? 0.0f : 1.0f);
            // Taken before the step, so that a write made by the step itself, without a draw,
            // shows up below.
            const auto sprite = drawn.sprite;
            const float weight = drawn.weight;
            // With uneven frames the drawn-only animator cannot get by with counting frames. The
            // draw in frame 2, for example, has to cover 0.033 s and two frames of kFrame.
            w.step(frame % 7 == 0 ? 0.033f : kFrame);
            // Frames 2, 5, 8 and so on are drawn; in the others the drawn-only painter must keep
            // the exact values it had.
            if (frame % 3 != 2) {
                EXPECT_EQ(drawn.sprite, sprite) << c.name << ", frame " << frame << " drew nothing";
                EXPECT_EQ(drawn.weight, weight) << c.name << ", frame " << frame << " drew nothing";
                continue;
            }
            w.beforeDraw();
            // The names are read through these pointers next, so a null sprite has to end the test
            // here.
            ASSERT_TRUE(drawn.sprite && stepped.sprite) << c.name;
            EXPECT_EQ(drawn.sprite->name, stepped.sprite->name) << c.name << ", frame " << frame;
            EXPECT_NEAR(drawn.weight, stepped.weight, 1e-5) << c.name << ", frame " << frame;
        }
    }
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(DrawnOnly, ADisabledOneHoldsAndResumesLikeASteppedOne) {
    Animator& s = animated(single(flicker(sprites)), "Stepped");
    Animator& d = animated(single(flicker(sprites)), "Drawn");
    d.drawnOnly = true;
    run(0.2f);
    // This draw brings the drawn-only painter up to 0.2 s, the point from which both then hold.
    world.beforeDraw();
    for (Animator* a : {&s, &d}) a->setEnabled(false);
    run(0.5f);
    for (Animator* a : {&s, &d}) a->setEnabled(true);
    run(0.1f);
    // Without this draw the drawn-only painter would still show its values from before the pause.
    // The time spent disabled does not count, so both are about 0.3 s into the clip.
    world.beforeDraw();
    EXPECT_EQ(painter(d).sprite->name, painter(s).sprite->name);
    EXPECT_NEAR(painter(d).weight, painter(s).weight, 1e-5);
    EXPECT_NEAR(d.normalizedTime(), s.normalizedTime(), 1e-6);
}

TEST_F(DrawnOnly, AControllerThatDoesMoreThanChangeHowThingsLookIsNamedAndStepped) {
    // Adds one track to a clip that is acceptable by itself, so that track is the only possible
    // reason for a refusal.
    const auto clipWith = [&](TrackTarget target, KeyValue key) {
        auto c = flicker(sprites);
        c->addTrack(std::move(target)).key(0, std::move(key));
        return c;
    };
    auto withParameter = single(flicker(sprites));
    withParameter->addParameter("Open", ParamType::Bool);
    // The transition has no condition and the controller no parameter, so the transition alone
    // must be what is reported.
    auto withTransition = single(flicker(sprites));
    withTransition->addState("Other");
    withTransition->addTransition("Play", "Other", {}, 1.0f);
    auto withEvent = flicker(sprites);
    withEvent->addEvent(0.1f, "Collect");
    const struct {
        std::shared_ptr<const AnimatorController> controller;
        const char* problem;
    } cases[] = {
        {single(flicker(sprites)), ""},
        {withParameter, "controller \"single\" has parameter \"Open\""},
        {withTransition, "controller \"single\", state \"Play\" has a transition"},
        {single(withEvent), "controller \"single\", state \"Play\" calls Collect"},
        {single(clipWith({"", "Painter", "flag"}, true)),
         "controller \"single\", state \"Play\", track (self): Painter.flag: changes more than how things look"},
        {single(clipWith({"", "Painter", "enabled"}, false)), "track (self): Painter.enabled: changes"},
        {single(clipWith({"", "Transform", "position"}, Vec2{1, 0})), "track (self): Transform.position: changes"},
    };
    for (const auto& c : cases) {
        const std::string problem = Animator::drawnOnlyProblem(*c.controller);
        // The empty case needs its own comparison, because searching for an empty string succeeds
        // in any text and would let a wrong refusal pass.
        if (!*c.problem) EXPECT_EQ(problem, "");
        else EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
    // Game logic must not wait for a draw: in headless frames such an animator still plays.
    Animator& a = animated(withParameter, "Door");
    // The flag is set although the controller has a parameter. No draw follows, so reaching "b",
    // which shows from 0.15 s to 0.3 s, proves that the steps alone play it.
    a.drawnOnly = true;
    run(0.2f);
    EXPECT_EQ(painter(a).sprite->name, "b");
    EXPECT_TRUE(logged({"animator on \"Door\" cannot be drawn only", "has parameter \"Open\""}));
}

}  // namespace
}  // namespace tl::animtest
