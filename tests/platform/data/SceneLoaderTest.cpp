// A scene file becomes objects with every field kind set, before any creation callback runs.
#include <gtest/gtest.h>

#include "TestTypes.h"
#include "platform/core/Log.h"
#include "platform/data/SceneLoader.h"

namespace tl::test {
namespace {

// Loads scenes into a World and checks the objects, field values, references and bindings that
// result. The tests of a good scene go through load(), which turns every error into a test
// failure, and their expected values mirror scenes/test/every-field.json, so that file and these
// checks must change together. The last two tests cover scenes that are not kept: after an error
// or a mere check no creation callback may have run, and no object may be left once the frame has
// ended.
class SceneLoading : public ::testing::Test {
protected:
    // Also sets Probe::awakes and the asset load counts back to zero. Both are shared by all tests
    // of the process, and the exact counts below rely on a fresh start.
    void SetUp() override { registerDataTestTypes(TOMBLIGHT_SOURCE_DIR "/assets"); }
    // ADD_FAILURE does not stop the test, so all errors of a broken file are shown in one run.
    void load(const std::string& file) {
        DataErrors errors = loadScene(world, file);
        for (auto& e : errors) ADD_FAILURE() << e.text();
    }
    World world;
};

TEST_F(SceneLoading, EveryFieldKindRoundTripsFromFileToObjects) {
    load("scenes/test/every-field.json");
    Probe* p = at(world, "Probe")->getComponent<Probe>();
    ASSERT_NE(p, nullptr);
    GameObject* heart1 = at(world, "Canvas/HUD/Heart1");
    GameObject* heart2 = at(world, "Canvas/HUD/Heart2");
    GameObject* heart3 = at(world, "Canvas/HUD/Heart3");
    // Stops here if the tree is wrong, because the checks below follow these pointers.
    ASSERT_TRUE(heart1 && heart2 && heart3);

    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, -7);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->label, "hello");
    EXPECT_EQ(p->offset, (Vec2{0.5f, -1}));
    EXPECT_EQ(p->point, (Vec3{1, 2, 3}));
    EXPECT_EQ(p->tint, (Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(p->target.get(), heart2);
    EXPECT_EQ(p->counter.get(), heart1->getComponent<Counter>());
    ASSERT_TRUE(p->spawn.root);
    EXPECT_TRUE(p->spawn.root->isTemplate());
    EXPECT_EQ(p->spawn.root->name(), "Torch");
    ASSERT_TRUE(p->icon);
    EXPECT_EQ(p->icon->path, "ok/heart");
    EXPECT_EQ(p->counts, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(p->speeds, (std::vector<float>{0.25f, 4}));
    EXPECT_EQ(p->names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(p->path, (std::vector<Vec2>{{0, 0}, {1, 2}}));
    EXPECT_EQ(p->tints, (std::vector<Color>{{1, 0, 0, 1}, {0, 1, 0, 0.5f}}));
    // The null entry keeps its place in the middle, so the entries after it do not move up.
    EXPECT_EQ(p->marks, (std::vector<Ref<GameObject>>{at(world, "Probe"), nullptr, at(world, "Canvas")}));
    EXPECT_EQ(p->hearts, (std::vector<Ref<Counter>>{heart1->getComponent<Counter>(), heart2->getComponent<Counter>(),
                                                    heart3->getComponent<Counter>()}))
        << "\"HUD/*\" is every child in order";
    ASSERT_EQ(p->spawns.size(), 2u);
    EXPECT_EQ(p->spawns[0].root.get(), p->spawn.root.get()) << "a template's name and its file are one template";
    // An entry without a template stays in the list as an empty one.
    EXPECT_FALSE(p->spawns[1].root);
    ASSERT_EQ(p->icons.size(), 2u);
    EXPECT_EQ(p->icons[1].get(), p->icon.get()) << "one asset per path";
    // Two fields name this path, yet the loader function ran once; the second took the asset
    // already loaded.
    EXPECT_EQ(assetLoads()["ok/heart"], 1);

    // Bindings call what they name, with their argument or the caller's value.
    EXPECT_TRUE(p->onClick.call());
    EXPECT_EQ(heart1->getComponent<Counter>()->hits, 3);
    ASSERT_EQ(p->clicks.size(), 4u);
    p->clicks[0].call();
    // confirmed starts at -1, so 1 can only come from the binding's argument.
    EXPECT_EQ(p->confirmed, 1);
    p->clicks[1].call(0.75f);
    EXPECT_FLOAT_EQ(p->speed, 0.75f) << "a binding without an argument passes the caller's value";
    p->clicks[2].call();
    EXPECT_EQ(p->label, "hi");
    p->clicks[3].call();
    EXPECT_FALSE(p->flag) << "0 fits a bool operation as false";

    // Objects: tree, tag, layer, active, transform, several components of a type, enabled flags.
    GameObject* canvas = at(world, "Canvas");
    EXPECT_EQ(canvas->tag(), "Canvas");
    EXPECT_EQ(canvas->layer(), 5);
    EXPECT_EQ(canvas->transform().position, (Vec3{1, 2, 3}));
    EXPECT_FLOAT_EQ(canvas->transform().rotation, 90);
    EXPECT_EQ(canvas->transform().scale, (Vec3{2, 2, 1})) << "a two-number scale keeps z";
    EXPECT_FALSE(heart3->activeSelf());
    EXPECT_FALSE(heart3->getComponent<Counter>()->enabled());
    EXPECT_EQ(heart2->getComponent<Counter>()->hits, 2);
    // Two components of one type on one object stay apart, each with its own values and enabled
    // flag, in the file's order.
    auto counters = at(world, "Probe")->getComponents<Counter>();
    ASSERT_EQ(counters.size(), 2u);
    EXPECT_EQ(counters[0]->hits, 1);
    EXPECT_EQ(counters[1]->hits, 4);
    EXPECT_FALSE(counters[1]->enabled());
    EXPECT_EQ(at(world, "Probe")->components()[0]->type()->name, "Probe") << "components keep the file's order";
}

TEST_F(SceneLoading, CreationCallbacksRunOnceTheWholeSceneIsSet) {
    load("scenes/test/every-field.json");
    Probe* p = at(world, "Probe")->getComponent<Probe>();
    EXPECT_EQ(Probe::awakes, 1);
    // Reads what awake() noted when it ran. Looking at target itself would prove nothing about the
    // order, as it is set by now in either case.
    EXPECT_TRUE(p->sawTarget) << "a forward reference is set before the creation callback";
    EXPECT_EQ(p->sawHearts, 3u);
}

TEST_F(SceneLoading, ASceneWithAnErrorNeverHalfLoads) {
    // Good has no fault and comes first, so it could already be built when Bad's reference fails;
    // it must go too.
    const char* text = R"({"objects": [
        {"name": "Good", "components": {"Probe": {"count": 1}}},
        {"name": "Bad", "components": {"Probe": {"target": "Nowhere"}}}]})";
    DataErrors errors = loadSceneText(world, text, "broken.json");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(Probe::awakes, 0) << "no callback ran for a discarded scene";
    // Holds before the frame ends: a discarded object can no longer be found by name, even while
    // it may still be among the roots.
    EXPECT_EQ(world.find("Good"), nullptr);
    world.endFrame();
    EXPECT_TRUE(world.roots().empty());
}

TEST_F(SceneLoading, ACheckBuildsEverythingAndKeepsNothing) {
    // The same file gives one callback in a normal load, so the zero below comes from the mode and
    // not from the scene.
    DataErrors errors = loadScene(world, "scenes/test/every-field.json", LoadMode::CheckOnly);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Probe::awakes, 0);
    // Clears out what the check built; the roots are sure to be empty only after this.
    world.endFrame();
    EXPECT_TRUE(world.roots().empty());
}

}  // namespace
}  // namespace tl::test
