// The game data lives once per run: the first one registers and survives scene loads, a later
// one destroys its own object and is never found, not even in the frame it was created.
#include <algorithm>

#include "progress/LevelRecords.h"
#include "progress/ProgressFixture.h"

namespace tl::test {
namespace {

/// Looks the game data up in its creation callback, in the same frame as a copy's creation.
class Probe : public Component {
public:
    static inline std::vector<GameObject*> seenByTag;
    static inline std::vector<std::size_t> countOfType;
    void awake() override {
        seenByTag.push_back(world().findWithTag("DataManager"));
        countOfType.push_back(world().findObjectsOfType<DataManager>().size());
    }
};

class SingletonTest : public ProgressTest {
protected:
    SingletonTest() {
        Probe::seenByTag.clear();
        Probe::countOfType.clear();
        world.scenes().setBuildList({"Splash", "Menu", "Level"});
        // The splash and the menu each carry a game data object (the menu's is a stray copy);
        // the menu's probe is made after it, as a later object of the same scene.
        world.scenes().setSource([this](World& w, const SceneInfo& s) {
            if (s.number <= 1) {
                GameObject& o = w.createObject("GameData " + s.name);
                o.setTag("DataManager");
                auto& dm = o.addComponent<DataManager>();
                dm.levels.push_back(w.system<LevelRecords>().get("Tutorial"));
                o.addComponent<FakeCloud>().events = &events;
            }
            w.createObject("Probe").addComponent<Probe>();
            return true;
        });
    }
    void load(int scene) {
        world.scenes().load(scene);
        world.step(1.0f / 60);
    }
};

TEST_F(SingletonTest, TheFirstGameDataIsTheOnlyOneFoundAcrossSceneLoads) {
    ASSERT_TRUE(world.loadSceneNow(*world.scenes().lookup(0)));
    DataManager* first = DataManager::dataManager(world);
    ASSERT_TRUE(first);
    Ref<DataManager> firstRef(first);
    EXPECT_EQ(first->gameObject().name(), "GameData Splash");
    first->levels[0]->levelStats = 2;

    load(1);  // the menu brings its own copy
    ASSERT_EQ(Probe::seenByTag.size(), 2u);
    EXPECT_EQ(Probe::seenByTag[1], &first->gameObject());  // same frame as the copy's creation
    EXPECT_EQ(Probe::countOfType[1], 1u);
    GameObject* copy = world.find("GameData Menu");
    EXPECT_EQ(copy, nullptr);  // gone from look-ups at once
    world.step(1.0f / 60);     // and from the world at the end of a frame

    for (GameObject* r : world.roots()) EXPECT_NE(r->name(), "GameData Menu");
    load(2);
    load(1);
    ASSERT_TRUE(firstRef);
    EXPECT_EQ(DataManager::dataManager(world), first);
    EXPECT_EQ(world.findWithTag("DataManager"), &first->gameObject());
    EXPECT_EQ(world.findObjectsOfType<DataManager>().size(), 1u);
    EXPECT_EQ(first->levels[0]->levelStats, 2);
    EXPECT_EQ(first->levels[0], world.system<LevelRecords>().get("Tutorial"));
}

TEST_F(SingletonTest, ACopyMakesNoSaveOnItsFirstFrame) {
    ASSERT_TRUE(world.loadSceneNow(*world.scenes().lookup(0)));
    world.step(1.0f / 60);
    keys = {"N"};
    load(1);                 // the copy is created at the end of this frame...
    world.step(1.0f / 60);   // ...and must not step in the next one before it goes
    keys.clear();
    auto* cloud = DataManager::dataManager(world)->gameObject().getComponent<FakeCloud>();
    EXPECT_EQ(cloud->requests.size(), 2u);  // one save in each frame, by the first game data
    EXPECT_EQ(std::count(events.begin(), events.end(), "cloud save"), 2);  // and none by the copy
}

TEST_F(SingletonTest, AfterTheRegisteredOneIsDestroyedTheNextOneRegisters) {
    ASSERT_TRUE(world.loadSceneNow(*world.scenes().lookup(0)));
    GameObject& first = DataManager::dataManager(world)->gameObject();
    world.destroy(first);
    load(1);
    DataManager* next = DataManager::dataManager(world);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->gameObject().name(), "GameData Menu");
    load(2);
    EXPECT_EQ(world.findWithTag("DataManager"), &next->gameObject());
}

}  // namespace
}  // namespace tl::test
