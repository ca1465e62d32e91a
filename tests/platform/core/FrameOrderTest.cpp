// The fixed order of one frame.
#include <gtest/gtest.h>

#include "Recorder.h"

namespace tl::test {
namespace {

Journal* gJournal = nullptr;

struct PhaseSystem : System {
    explicit PhaseSystem(World&) {}
    void input(World&) override { gJournal->add("input"); }
    void physics(World&, float) override { gJournal->add("physics"); }
    void render(World&) override { gJournal->add("render"); }
    void endFrame(World&) override { gJournal->add("end"); }
};

struct Stepper : Component, LateUpdate {
    void start() override {
        gJournal->add("start");
        invoke("Due", 0);
    }
    void update() override { gJournal->add("update"); }
    void lateUpdate() override { gJournal->add("late"); }
    void onDestroy() override { gJournal->add("destroy"); }
    void Due() {
        gJournal->add("delayed");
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
    gJournal = nullptr;
}

TEST(FrameOrder, SystemsAreMadeOnceOnFirstUse) {
    Journal j;
    gJournal = &j;
    World w;
    PhaseSystem& a = w.system<PhaseSystem>();
    EXPECT_EQ(&a, &w.system<PhaseSystem>());
    EXPECT_EQ(&a, w.findSystem<PhaseSystem>());
    gJournal = nullptr;
}

}  // namespace
}  // namespace tl::test
