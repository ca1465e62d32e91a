// Scene loading at the end of the frame, objects kept alive, the build list.
#include <gtest/gtest.h>

#include "Recorder.h"

namespace tl::test {
namespace {

// Gives every test a world whose scene source builds one object per scene, named and tagged after
// it, so a tag look-up tells which scene's objects are present. Requests go through
// scenes().load(), and the following step() carries them out at its end. Each test starts with
// "Splash" loaded directly.
class Scenes : public ::testing::Test {
protected:
    void SetUp() override {
        TL_REGISTER(Recorder);
        world.scenes().setBuildList({"Splash", "Menu", "Tutorial", "Level01"});
        world.scenes().setSource([this](World& w, const SceneInfo& s) {
            // Stands for a scene that is listed but cannot be built; returning false reports the
            // failure.
            if (s.name == "Broken") return false;
            Recorder& r = recorded(w, journal, s.name + "Object");
            r.gameObject().setTag(s.name);
            return true;
        });
        world.loadSceneNow(*world.scenes().lookup(0));
    }
    Journal journal;  // outlives the world, whose teardown still reports
    World world;
};

TEST_F(Scenes, LoadByNumberOrNameHappensAtTheEndOfTheFrame) {
    world.scenes().load("Menu");
    EXPECT_EQ(world.scenes().active().name, "Splash") << "nothing changes before the frame ends";
    world.step(0.016f);
    EXPECT_EQ(world.scenes().active().number, 1);
    EXPECT_NE(world.findWithTag("Menu"), nullptr);
    EXPECT_EQ(world.findWithTag("Splash"), nullptr);
    // Only the old scene's object goes; the new one is not touched by the change.
    EXPECT_EQ(journal.with("destroy"), (std::vector<std::string>{"destroy SplashObject"}));

    world.scenes().load(3);
    world.step(0.016f);
    EXPECT_EQ(world.scenes().active().name, "Level01");
}

TEST_F(Scenes, UnknownScenesAreRefusedAndTheCurrentOneStays) {
    world.scenes().load(42);
    world.scenes().load("Nowhere");
    // Both names are unknown to the build list, so they are refused on the spot and nothing waits
    // for the frame's end.
    EXPECT_FALSE(world.scenes().loadPending());
    world.scenes().setBuildList({"Splash", "Broken"});
    // This one is listed, so the request is accepted and fails only when the source runs during
    // the step.
    world.scenes().load("Broken");
    world.step(0.016f);
    EXPECT_EQ(world.scenes().active().name, "Splash");
    EXPECT_NE(world.findWithTag("Splash"), nullptr);
}

TEST_F(Scenes, KeptAliveObjectsAndTheirChildrenSurviveLoads) {
    GameObject& keeper = world.createObject("keeper");
    GameObject& child = world.createObject("child", &keeper);
    // The call is made on the child on purpose: keeping it alone would leave it without its parent
    // after the load.
    world.keepAlive(child);  // applies to its root
    Ref<GameObject> k(&keeper), c(&child);
    // Two loads in a row show that being kept is lasting and not used up by the first.
    world.scenes().load(1);
    world.step(0.016f);
    world.scenes().load(2);
    world.step(0.016f);
    EXPECT_TRUE(k);
    EXPECT_TRUE(c);
    EXPECT_TRUE(child.activeInHierarchy());
}

TEST_F(Scenes, TimeScaleSurvivesALoad) {
    world.clock().setTimeScale(0);
    world.scenes().load(1);
    // With the scale at zero no scaled time passes, yet the frame still ends and the load still
    // happens.
    world.step(0.016f);
    EXPECT_EQ(world.clock().timeScale(), 0);
}

}  // namespace
}  // namespace tl::test
