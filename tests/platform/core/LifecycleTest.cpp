// Callbacks of components: which run, how often and in what order.
#include <gtest/gtest.h>

#include "Recorder.h"

namespace tl::test {
namespace {

using Lines = std::vector<std::string>;
// Drives a World frame by frame and compares the lines that Recorder components write into a
// Journal with the exact sequence expected. Objects usually come from recorded(), which wires the
// journal before the creation callbacks run; the test then steps the world and reads the journal
// back. Where timing of destruction matters, a Ref shows whether the target still exists, apart
// from what the look-ups return. Some tests clear the journal midway so that only the later
// callbacks are compared.
constexpr float kFrame = 1.0f / 60.0f;

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { TL_REGISTER(Recorder); }
    // Members are destroyed in reverse order of declaration and each Recorder holds a raw pointer
    // to the journal, so swapping these two would let callbacks during teardown write into a dead
    // object.
    Journal journal;  // outlives the world, whose teardown still reports
    World world;
};

TEST_F(Lifecycle, CallbacksRunInOrderAndStartPrecedesTheFirstUpdate) {
    recorded(world, journal, "a");
    // Awake and enable are already written when the batch inside recorded() closes, while start
    // waits for the first step.
    EXPECT_EQ(journal.lines, (Lines{"awake a", "enable a"}));
    world.step(kFrame);
    world.step(kFrame);
    EXPECT_EQ(journal.lines, (Lines{"awake a", "enable a", "start a", "update a", "update a"}));
}

TEST_F(Lifecycle, CreatedOnceWhenFirstActiveThenEnabledAndDisabledOnEveryChange) {
    GameObject* o;
    {
        // Creation callbacks wait for the end of this block, so the object is already inactive and
        // the journal wired by the time they would be due.
        World::Batch batch(world);
        o = &world.createObject("a");
        o->setActive(false);
        o->addComponent<Recorder>().journal = &journal;
    }
    EXPECT_TRUE(journal.lines.empty()) << "an inactive object is not created yet";
    o->setActive(true);
    o->setActive(false);
    o->setActive(true);
    // Three changes give four lines: the first activation runs awake and enable, the later ones
    // only disable and enable.
    EXPECT_EQ(journal.lines, (Lines{"awake a", "enable a", "disable a", "enable a"}));
}

TEST_F(Lifecycle, ParentActivationReachesChildrenAndDisabledComponentsStayQuiet) {
    Recorder& parent = recorded(world, journal, "p");
    Recorder& child = recorded(world, journal, "c", &parent.gameObject());
    child.setEnabled(false);
    // Drops the lines written while creating both objects and disabling the child.
    journal.lines.clear();

    parent.gameObject().setActive(false);
    // The child's own flag stays true; only the combined state, which includes the parent, turns
    // false.
    EXPECT_FALSE(child.gameObject().activeInHierarchy());
    EXPECT_TRUE(child.gameObject().activeSelf());
    parent.gameObject().setActive(true);
    EXPECT_EQ(journal.lines, (Lines{"disable p", "enable p"}));
}

TEST_F(Lifecycle, DisabledComponentGetsNoUpdateButStaysAwake) {
    Recorder& r = recorded(world, journal, "a");
    // Uses up the one start, so that the last check can tell a resumed component from a newly
    // started one.
    world.step(kFrame);
    r.setEnabled(false);
    journal.lines.clear();
    world.step(kFrame);
    EXPECT_EQ(journal.lines, (Lines{})) << "no update while disabled";
    r.setEnabled(true);
    world.step(kFrame);
    EXPECT_EQ(journal.lines, (Lines{"enable a", "update a"})) << "no second start";
}

TEST_F(Lifecycle, EveryCreationOfALoadedSceneRunsBeforeAnyStart) {
    world.scenes().setBuildList({"Zero", "One"});
    world.scenes().setSource([&](World& w, const SceneInfo&) {
        // The journal is assigned after addComponent, so awake lines can only appear if creation
        // is held back at least past that assignment.
        for (const char* n : {"a", "b", "c"}) w.createObject(n).addComponent<Recorder>().journal = &journal;
        return true;
    });
    // Numbers follow the build list from zero, so 1 is "One".
    world.loadSceneNow(*world.scenes().lookup(1));
    world.step(kFrame);
    EXPECT_EQ(journal.with("awake").size(), 3u);
    // Objects are created in the order a, b, c, so "awake c" is the last creation and "start a"
    // the first start; comparing these two covers the rest.
    auto firstStart = std::find(journal.lines.begin(), journal.lines.end(), "start a");
    auto lastAwake = std::find(journal.lines.begin(), journal.lines.end(), "awake c");
    EXPECT_LT(lastAwake, firstStart);
    EXPECT_EQ(world.scenes().active().number, 1);
    EXPECT_EQ(world.scenes().active().name, "One");
}

TEST_F(Lifecycle, DestroyIsDeferredButLookupsLoseTheObjectAtOnce) {
    Recorder& r = recorded(world, journal, "a");
    r.gameObject().setTag("Player");
    Ref<GameObject> ref(&r.gameObject());
    world.destroy(r.gameObject());
    EXPECT_EQ(world.findWithTag("Player"), nullptr);
    EXPECT_EQ(world.findObjectOfType<Recorder>(), nullptr);
    EXPECT_TRUE(ref) << "still there until the end of the frame";
    EXPECT_TRUE(journal.with("destroy").empty());
    world.step(kFrame);
    EXPECT_FALSE(ref);
    EXPECT_EQ(journal.with("destroy"), (Lines{"destroy a"}));
    EXPECT_EQ(journal.with("disable"), (Lines{"disable a"}));
}

TEST_F(Lifecycle, ObjectsDestroyedInOneFrameGoOnceEachAndTheRestKeepTheirOrder) {
    // Reduces an owning child list to names, so order and content compare in one step.
    auto names = [](const std::vector<std::unique_ptr<GameObject>>& list) {
        Lines out;
        for (auto& o : list) out.push_back(o->name());
        return out;
    };
    GameObject& a = recorded(world, journal, "a").gameObject();
    for (const char* n : {"a1", "a2", "a3"}) recorded(world, journal, n, &a);
    GameObject& b = recorded(world, journal, "b").gameObject();
    recorded(world, journal, "b1", &b);
    recorded(world, journal, "c");
    world.destroy(*a.findChild("a2"));
    world.destroy(*b.findChild("b1"));  // a child, then its parent, in the same frame
    world.destroy(b);
    world.step(kFrame);
    // The journal follows the order of the requests. Destroying b would also take b1 along, yet b1
    // had its own request and must still be reported once.
    EXPECT_EQ(journal.with("destroy"), (Lines{"destroy a2", "destroy b1", "destroy b"}));
    Lines roots;
    for (GameObject* r : world.roots()) roots.push_back(r->name());
    EXPECT_EQ(roots, (Lines{"a", "c"}));
    EXPECT_EQ(names(a.children()), (Lines{"a1", "a3"}));
}

TEST_F(Lifecycle, DestroyAfterADelayCountsScaledTime) {
    Recorder& r = recorded(world, journal, "a");
    Ref<GameObject> ref(&r.gameObject());
    // The delay is set before the time scale changes, so the wait has to follow the clock as it
    // runs, not a real-time deadline fixed here.
    world.destroy(r.gameObject(), 1.0f);
    world.clock().setTimeScale(0.5f);
    for (int i = 0; i < 110; ++i) world.step(kFrame);  // 1.83 s real, 0.92 s scaled
    EXPECT_TRUE(ref);
    // 122 steps make 2.03 s real and 1.02 s scaled, just past the delay of one second.
    for (int i = 0; i < 12; ++i) world.step(kFrame);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, ComponentReferencesReadEmptyOnceDestroyed) {
    Recorder& r = recorded(world, journal, "a");
    Ref<Recorder> ref(&r);
    world.destroy(r);
    EXPECT_TRUE(ref);
    // Ending the frame is enough to carry out a pending destruction; no update has to run.
    world.endFrame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(journal.with("destroy"), (Lines{"destroy a"}));
}

TEST_F(Lifecycle, ChangesMadeInsideCallbacksAreSafe) {
    // A component that destroys its own object and creates another from its update.
    struct Spawner : Component {
        int spawned = 0;
        // Adds an object and condemns its own while the world is still going through its updates,
        // so that walk must survive both changes.
        void update() override {
            world().createObject("spawned");
            ++spawned;
            world().destroy(gameObject());
        }
    };
    auto& s = world.createObject("s").addComponent<Spawner>();
    world.step(kFrame);
    world.step(kFrame);
    EXPECT_NE(world.find("spawned"), nullptr);
    EXPECT_EQ(world.find("s"), nullptr);
    (void)s;
}

}  // namespace
}  // namespace tl::test
