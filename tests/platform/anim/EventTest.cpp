// Animation events: once per pass of their time, also across large frames, again on each loop,
// with arguments, on the first component that has the operation.
#include "AnimFixture.h"

namespace tl::animtest {
namespace {

std::shared_ptr<AnimationClip> notes(float length, bool loop, std::initializer_list<std::pair<float, int>> events) {
    auto c = std::make_shared<AnimationClip>();
    c->name = "notes";
    c->length = length;
    c->loop = loop;
    for (auto [t, n] : events) c->addEvent(t, "Note", n);
    return c;
}

std::vector<std::string> said(std::initializer_list<int> ns) {
    std::vector<std::string> out;
    for (int n : ns) out.push_back("Note " + std::to_string(n));
    return out;
}

using Events = AnimTest;

TEST_F(Events, FireOncePerPassAlsoWhenALargeFrameStepsOverThem) {
    // Start, two close together inside one long frame, and the very end of the clip.
    auto c = notes(0.3f, false, {{0.3f, 4}, {0.06f, 3}, {0, 1}, {0.05f, 2}});
    for (float frame : {kFrame, 0.05f, 0.1f}) {
        Animator& a = animated(single(c));
        run(1.0f, frame);
        EXPECT_EQ(painter(a).calls, said({1, 2, 3, 4})) << frame;
    }
}

TEST_F(Events, LoopsFireAgainOnEveryPass) {
    // Passes start at 0, L, 2L and 3L; "9" marks the end of each pass. Frames of 1/16 s meet
    // the pass boundaries of a 0.25 s clip exactly.
    const auto expected = said({0, 1, 9, 0, 1, 9, 0, 1, 9, 0, 1});
    struct Case {
        float length, frame, seconds, speed;
    } cases[] = {{0.3f, kFrame, 1.0f, 1}, {0.3f, 0.05f, 1.0f, 1}, {0.3f, 0.1f, 1.0f, 1},
                 {0.3f, 0.07f, 0.98f, 1}, {0.3f, kFrame, 0.5f, 2}, {0.25f, 0.0625f, 1.0f, 1}};
    for (auto k : cases) {
        Animator& a = animated(single(notes(k.length, true, {{0, 0}, {0.05f, 1}, {k.length, 9}})));
        a.speed = k.speed;
        run(k.seconds, k.frame);
        EXPECT_EQ(painter(a).calls, expected) << k.length << " at " << k.frame << " x" << k.speed;
    }
}

TEST_F(Events, ArgumentsReachTheFirstComponentThatHasTheOperation) {
    auto c = std::make_shared<AnimationClip>();
    c->name = "rise";
    c->length = 0.5f;
    c->addEvent(0.1f, "Collect").addEvent(0.2f, "Note", 3).addEvent(0.3f, "Say", std::string("hi"));
    c->addEvent(0.35f, "Scale", 0.5f).addEvent(0.4f, "Note", 2.0f).addEvent(0.45f, "Missing");
    GameObject& treasure = world.createObject("Treasure");
    treasure.addComponent<Quiet>();
    Painter& p = treasure.addComponent<Painter>();
    treasure.addComponent<Animator>().controller = single(c);
    run(1.0f);
    EXPECT_EQ(p.calls, (std::vector<std::string>{"Collect", "Note 3", "Say hi", "Scale 0.500000", "Note 2"}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(logged({"Missing", "\"rise\"", "\"Treasure\""}));
}

TEST_F(Events, AnEventThatChangesStateEndsThePassAndReentryFiresAgain) {
    auto a = notes(0.5f, false, {{0.15f, 1}});
    a->addEvent(0.15f, "Collect");  // after Note 1: same time, added later
    a->addEvent(0.15f, "Note", 5);  // not heard while Collect leaves the state
    auto m = std::make_shared<AnimatorController>();
    m->addState("A", a);
    m->addState("B", notes(1, false, {{0, 2}}));
    Animator& anim = animated(m);
    Painter& p = painter(anim);
    p.onCollect = [&] { anim.play("B"); };
    run(0.3f, 0.1f);
    EXPECT_EQ(anim.stateName(), "B");
    EXPECT_EQ(p.calls, (std::vector<std::string>{"Note 1", "Collect", "Note 2"}));

    p.calls.clear();
    p.onCollect = nullptr;
    anim.play("A");
    run(0.3f, 0.1f);
    EXPECT_EQ(p.calls, (std::vector<std::string>{"Note 1", "Collect", "Note 5"}));
}

TEST_F(Events, AnEventMaySwapTheControllerItsClipBelongsTo) {
    // The animator holds the only reference to the playing controller when the event swaps it.
    Animator* anim = nullptr;
    {
        auto a = notes(0.5f, false, {{0.15f, 1}});
        a->addEvent(0.15f, "Collect");
        a->addEvent(0.15f, "Note", 5);  // belongs to the controller swapped out
        auto m = std::make_shared<AnimatorController>();
        m->addState("A", a);
        anim = &animated(m);
    }
    Painter& p = painter(*anim);
    p.onCollect = [&] {
        auto m = std::make_shared<AnimatorController>();
        m->addParameter("Int", ParamType::Int);
        m->addState("B", notes(1, false, {{0, 2}}));
        anim->controller = m;
        anim->setInteger("Int", 1);  // setting a parameter makes the animator take it at once
    };
    run(0.3f, 0.1f);
    EXPECT_EQ(anim->stateName(), "B");
    EXPECT_EQ(p.calls, (std::vector<std::string>{"Note 1", "Collect", "Note 2"}));
}

}  // namespace
}  // namespace tl::animtest
