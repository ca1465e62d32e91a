// State machine transitions: conditions, any-state transitions, exit times, triggers, parameters.
#include <functional>

#include "AnimFixture.h"

namespace tl::animtest {
namespace {

std::shared_ptr<AnimationClip> clip(float length, bool loop) {
    auto c = std::make_shared<AnimationClip>();
    c->name = "clip";
    c->length = length;
    c->loop = loop;
    return c;
}

/// Parameters of every type; states are added by each test.
std::shared_ptr<AnimatorController> machine() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "machine";
    c->addParameter("Int", ParamType::Int);
    c->addParameter("Open", ParamType::Bool);
    c->addParameter("f", ParamType::Float, 0.5);
    c->addParameter("go", ParamType::Trigger);
    return c;
}

using Transitions = AnimTest;

TEST_F(Transitions, EachComparisonFiresOnlyWhenItHolds) {
    using Set = std::function<void(Animator&)>;
    const Set nothing = [](Animator&) {};
    struct Case {
        const char* name;
        Condition when;
        Set set;
        bool fires;
    } cases[] = {
        {"bool equals true", Condition::equals("Open", 1), [](Animator& a) { a.setBool("Open", true); }, true},
        {"bool equals true, left false", Condition::equals("Open", 1), nothing, false},
        {"bool equals false, at its default", Condition::equals("Open", 0), nothing, true},
        {"int equals", Condition::equals("Int", 1), [](Animator& a) { a.setInteger("Int", 1); }, true},
        {"int equals, other value", Condition::equals("Int", 1), [](Animator& a) { a.setInteger("Int", 2); }, false},
        {"int not equals", Condition::notEquals("Int", 0), [](Animator& a) { a.setInteger("Int", 2); }, true},
        {"int not equals, same value", Condition::notEquals("Int", 0), nothing, false},
        {"int greater", Condition::greater("Int", 1), [](Animator& a) { a.setInteger("Int", 2); }, true},
        {"int greater, equal value", Condition::greater("Int", 1), [](Animator& a) { a.setInteger("Int", 1); }, false},
        {"int less", Condition::less("Int", 0), [](Animator& a) { a.setInteger("Int", -1); }, true},
        {"float greater", Condition::greater("f", 0.5), [](Animator& a) { a.setFloat("f", 0.75f); }, true},
        {"float greater, at its default", Condition::greater("f", 0.5), nothing, false},
        {"float less", Condition::less("f", 0.5), [](Animator& a) { a.setFloat("f", 0.25f); }, true},
        {"trigger set", Condition::set("go"), [](Animator& a) { a.setTrigger("go"); }, true},
        {"trigger not set", Condition::set("go"), nothing, false},
    };
    for (const Case& c : cases) {
        auto m = machine();
        m->addState("Idle", clip(1, true));
        m->addState("Target", clip(1, true));
        m->addTransition("Idle", "Target", {c.when});
        Animator& a = animated(m);
        c.set(a);
        world.step(kFrame);
        EXPECT_EQ(a.stateName(), c.fires ? "Target" : "Idle") << c.name;
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(Transitions, AnyStateLeavesEveryStateButDoesNotRestartTheCurrentOne) {
    // The mummy: "Int" 0 walking, 1 attacking, 2 stunned.
    auto m = machine();
    m->addState("Walk", clip(0.5f, true));
    m->addState("Attack", clip(0.5f, false));
    m->addState("Stunned", clip(1, false));
    m->addTransition("any", "Walk", {Condition::equals("Int", 0)});
    m->addTransition("any", "Attack", {Condition::equals("Int", 1)});
    m->addTransition("any", "Stunned", {Condition::equals("Int", 2)});
    Animator& a = animated(m);
    world.step(kFrame);
    EXPECT_EQ(a.stateName(), "Walk");

    a.setInteger("Int", 1);
    run(0.25f);
    EXPECT_EQ(a.stateName(), "Attack");
    EXPECT_NEAR(a.normalizedTime(), 0.5, 0.05);  // still playing from its entry, not restarted each frame
    a.setInteger("Int", 2);
    world.step(kFrame);
    EXPECT_EQ(a.stateName(), "Stunned");
    a.setInteger("Int", 0);
    world.step(kFrame);
    EXPECT_EQ(a.stateName(), "Walk");

    // Allowed to enter itself, it restarts every frame while its condition holds.
    auto again = machine();
    again->addState("Walk", clip(0.5f, true));
    again->addState("Attack", clip(0.5f, false));
    again->addTransition("any", "Attack", {Condition::equals("Int", 1)}, {}, /*toSelf*/ true);
    Animator& b = animated(again, "Other");
    b.setInteger("Int", 1);
    run(0.25f);
    EXPECT_EQ(b.stateName(), "Attack");
    EXPECT_LT(b.normalizedTime(), 0.05);
}

TEST_F(Transitions, ExitTimeWaitsForTheClipAndForTheConditions) {
    auto m = machine();
    m->addState("Opening", clip(0.5f, false));
    m->addState("Open", clip(0.4f, true));
    m->addState("Closing", clip(0.5f, false));
    m->addTransition("Opening", "Open", {}, 1.0f);
    m->addTransition("Open", "Closing", {Condition::equals("Open", 0)}, 2.0f);
    Animator& a = animated(m);
    a.setBool("Open", true);
    run(0.45f);
    EXPECT_EQ(a.stateName(), "Opening");
    run(0.1f);
    EXPECT_EQ(a.stateName(), "Open");

    run(1.0f);  // two loops passed, but "Open" still holds
    EXPECT_EQ(a.stateName(), "Open");
    EXPECT_GT(a.normalizedTime(), 2.0);
    a.setBool("Open", false);
    world.step(kFrame);
    EXPECT_EQ(a.stateName(), "Closing");
}

TEST_F(Transitions, TriggersStaySetUntilATransitionUsesThem) {
    auto m = machine();
    m->addState("A", clip(0.2f, false));
    m->addState("B", clip(1, true));
    m->addState("C", clip(1, true));
    m->addTransition("A", "B", {}, 1.0f);
    m->addTransition("B", "C", {Condition::set("go"), Condition::equals("Open", 1)});
    m->addTransition("C", "B", {Condition::set("go")});
    Animator& a = animated(m);

    a.setTrigger("go");  // nothing in A uses it
    run(0.5f);
    EXPECT_EQ(a.stateName(), "B");  // B needs "Open" too: the trigger waits
    a.setBool("Open", true);
    world.step(kFrame);
    EXPECT_EQ(a.stateName(), "C");  // fired, and used the trigger up
    world.step(kFrame);
    EXPECT_EQ(a.stateName(), "C");

    a.setTrigger("go");
    a.resetTrigger("go");
    run(0.2f);
    EXPECT_EQ(a.stateName(), "C");
    a.setTrigger("go");
    world.step(kFrame);
    EXPECT_EQ(a.stateName(), "B");
}

TEST_F(Transitions, PlayEntersAStateFromItsStart) {
    auto m = machine();
    m->addState("Idle", clip(1, true));
    m->addState("Once", clip(0.5f, false));
    Animator& a = animated(m);
    EXPECT_EQ(a.stateName(), "");
    a.play("Once");
    EXPECT_EQ(a.stateName(), "Once");
    EXPECT_EQ(a.normalizedTime(), 0);
    run(1.0f);
    EXPECT_NEAR(a.normalizedTime(), 2.0, 0.05);  // counts on past the end of a clip that does not loop
    a.play("Nope");
    EXPECT_EQ(a.stateName(), "Once");
    EXPECT_TRUE(logged({"\"Thing\"", "no state \"Nope\""}));
}

TEST_F(Transitions, BadParameterUseIsLoggedWithTheObjectAndTheName) {
    auto m = machine();
    m->addState("Idle", clip(1, true));
    GameObject& root = world.createObject("Mummy");
    Animator& a = animated(m, "Body", &root);
    struct Case {
        std::function<void()> use;
        std::vector<std::string> says;
    } cases[] = {
        {[&] { a.setInteger("Intt", 1); }, {"\"Mummy/Body\"", "no parameter \"Intt\""}},
        {[&] { a.setTrigger("Open"); }, {"\"Mummy/Body\"", "\"Open\" is a bool, not a trigger"}},
        {[&] { a.setBool("Int", true); }, {"\"Mummy/Body\"", "\"Int\" is an int, not a bool"}},
        {[&] { (void)a.getFloat("Int"); }, {"\"Mummy/Body\"", "\"Int\" is an int, not a float"}},
    };
    for (auto& c : cases) {
        errors.clear();
        c.use();
        ASSERT_EQ(errors.size(), 1u) << c.says.back();
        for (auto& s : c.says) EXPECT_NE(errors[0].find(s), std::string::npos) << errors[0];
    }
    EXPECT_EQ(a.getInteger("Int"), 0);  // nothing was written by the bad calls
    EXPECT_FALSE(a.getBool("Open"));

    Animator& bare = animated(nullptr, "Bare");
    errors.clear();
    bare.setBool("Open", true);
    EXPECT_TRUE(logged({"\"Bare\"", "no controller", "\"Open\""}));
}

// A state with nothing to play waits on its parameters only: its time still counts, and only a
// parameter that changes moves it on.
TEST_F(Transitions, AStateAtRestKeepsItsTimeAndMovesOnWhenAParameterChanges) {
    auto m = machine();
    m->addState("Idle", clip(1, true));
    m->addState("Open", clip(1, true));
    m->addTransition("Idle", "Open", {Condition::equals("Open", 1)});
    Animator& a = animated(m);
    for (int i = 0; i < 30; ++i) world.step(kFrame);
    EXPECT_NEAR(a.normalizedTime(), 30 * kFrame, 1e-4);
    a.setBool("Open", false);  // what it holds already
    world.step(kFrame);
    EXPECT_EQ(a.stateName(), "Idle");
    a.setBool("Open", true);
    world.step(kFrame);
    EXPECT_EQ(a.stateName(), "Open");
}

TEST_F(Transitions, ANewControllerStartsOverWithItsDefaults) {
    auto first = machine();
    first->addState("Idle", clip(1, true));
    auto second = machine();
    second->addState("Other", clip(1, true));
    Animator& a = animated(first);
    a.setInteger("Int", 3);
    world.step(kFrame);
    EXPECT_EQ(a.stateName(), "Idle");
    a.controller = second;
    EXPECT_EQ(a.getInteger("Int"), 0);
    world.step(kFrame);
    EXPECT_EQ(a.stateName(), "Other");
}

}  // namespace
}  // namespace tl::animtest
