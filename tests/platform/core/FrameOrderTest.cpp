// The fixed order of one frame.
#include <gtest/gtest.h>

#include "Recorder.h"

namespace tl::test {
namespace {

// Checks the frame by having systems and components write a word into a shared journal at each
// step they get. Every test points gJournal at its own Journal before the world steps, then
// compares the lines with the expected sequence. The writers do not check the pointer, so nothing
// may log after a test has reset it to null.
Journal* gJournal = nullptr;

struct PhaseSystem : System {
    explicit PhaseSystem(World&) {}
    void input(World&) override { gJournal->add("input"); }
    void physics(World&, float) override { gJournal->add("physics"); }
    void render(World&) override { gJournal->add("render"); }
    void endFrame(World&) override { gJournal->add("end"); }
};

// Start queues Due with no delay, and Due destroys the object, so one frame runs through the
// component's whole life.
struct Stepper : Component, LateUpdate {
    void start() override {
        gJournal->add("start");
        // The name has to match the op that describe registers.
        invoke("Due", 0);
    }
    void update() override { gJournal->add("update"); }
    void lateUpdate() override { gJournal->add("late"); }
    void onDestroy() override { gJournal->add("destroy"); }
    void Due() {
        gJournal->add("delayed");
        // Destruction waits until after rendering: in the expected journal "late" still follows
        // "delayed", and "destroy" comes after "render".
        world().destroy(gameObject());
    }
    static void describe(TypeBuilder<Stepper>& t) { t.op("Due", &Stepper::Due); }
};

TEST(FrameOrder, IsInputStartUpdateDelayedPhysicsLateRenderThenDestroys) {
    Journal j;
    gJournal = &j;
    TL_REGISTER(Stepper);
    World w;
    w.system<PhaseSystem>();
    w.createObject("s").addComponent<Stepper>();
    w.step(0.016f);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"input", "start", "update", "delayed", "physics", "late", "render",
                                                  "destroy", "end"}));
    // The world is still alive here, but its Stepper is already gone and cannot log its onDestroy
    // through the null pointer.
    gJournal = nullptr;
}

// Only a component with a step of its own is stepped, and a step it inherits is its own.
struct Updates : Component {
    void update() override { gJournal->add("update"); }
};
// Empty on purpose: its update comes only from the base.
struct Inherits : Updates {};
struct LateOnly : Component, LateUpdate {
    void lateUpdate() override { gJournal->add("late only"); }
};

TEST(FrameOrder, AComponentGetsTheStepsItHasOwnOrInheritedWhetherMadeInCodeOrByName) {
    Journal j;
    gJournal = &j;
    TL_REGISTER(Inherits);
    World w;
    w.createObject("code").addComponent<Inherits>();
    // Creates the component through the registry, without naming its type in code, so the step
    // must be found on this route as well.
    w.createObject("data").addComponent(Registry::instance().find("Inherits")->create());
    w.createObject("late").addComponent<LateOnly>();
    w.step(0.016f);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"update", "update", "late only"}));
    gJournal = nullptr;
}

// Makes a late stepper in the phase it is told to; the newcomer's first step of any kind follows its start.
struct Maker : System {
    explicit Maker(World&) {}
    std::string phase;
    void physics(World& w, float) override {
        if (phase == "physics") make(w);
        // Cleared in the first frame whatever it was, so a newcomer is made at most once.
        phase.clear();
    }
    static void make(World& w) { w.createObject("new").addComponent<Stepper>(); }
};

struct UpdateMaker : Component {
    void update() override {
        if (!made) Maker::make(world());
        made = true;
    }
    // Keeps later frames from making another Stepper, which would add lines to the journal.
    bool made = false;
};

TEST(FrameOrder, AComponentMadeDuringAFrameStartsBeforeItsFirstLateStep) {
    TL_REGISTER(Stepper);
    for (const std::string phase : {"update", "physics"}) {
        Journal j;
        gJournal = &j;
        World w;
        w.system<Maker>().phase = phase;
        // In this case the system makes nothing, and the newcomer comes from another component's
        // update.
        if (phase == "update") w.createObject("maker").addComponent<UpdateMaker>();
        w.step(0.016f);
        EXPECT_EQ(j.lines, (std::vector<std::string>{})) << phase << ": nothing of the newcomer in its own frame";
        j.lines.clear();
        w.step(0.016f);
        // PhaseSystem is not used in this world, so only the newcomer's own lines appear.
        EXPECT_EQ(j.lines, (std::vector<std::string>{"start", "update", "delayed", "late", "destroy"})) << phase;
        gJournal = nullptr;
    }
}

TEST(FrameOrder, SystemsAreMadeOnceOnFirstUse) {
    Journal j;
    gJournal = &j;
    World w;
    PhaseSystem& a = w.system<PhaseSystem>();
    // The addresses are compared: a second request must return the same object, not an equal one.
    EXPECT_EQ(&a, &w.system<PhaseSystem>());
    EXPECT_EQ(&a, w.findSystem<PhaseSystem>());
    gJournal = nullptr;
}

}  // namespace
}  // namespace tl::test
