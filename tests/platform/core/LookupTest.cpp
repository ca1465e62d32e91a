// Look-ups by tag, name and component type see only active objects not being destroyed.
#include <gtest/gtest.h>

#include "Recorder.h"

namespace tl::test {
namespace {

// Each test fills a World of its own and checks that look-ups pass over objects that are inactive,
// under an inactive parent, being destroyed or held as templates. A single look-up answers a miss
// with nullptr, the plural one with an empty list. The last test relies on this: a component asks
// from awake() whether its tag is already taken and, if so, destroys its own object, which must
// vanish from look-ups without a frame passing.
TEST(Lookup, ByTagOneAndAllSkipInactiveAndDestroying) {
    World w;
    GameObject& a = w.createObject("a");
    GameObject& b = w.createObject("b");
    GameObject& c = w.createObject("c", &b);
    GameObject& d = w.createObject("d");
    for (GameObject* o : {&a, &b, &c, &d}) o->setTag("Torch");

    // All four match, nested c included; the single look-up gives the one created first.
    EXPECT_EQ(w.findWithTag("Torch"), &a);
    EXPECT_EQ(w.findAllWithTag("Torch").size(), 4u);

    a.setActive(false);  // inactive itself
    b.setActive(false);  // c is inactive through its parent
    w.destroy(d);
    EXPECT_EQ(w.findWithTag("Torch"), nullptr);
    EXPECT_TRUE(w.findAllWithTag("Torch").empty());
    EXPECT_EQ(w.findWithTag("Nothing"), nullptr);
}

TEST(Lookup, ByComponentTypeSeesOnlyActiveObjects) {
    Journal j;
    World w;
    Recorder& on = recorded(w, j, "on");
    Recorder& off = recorded(w, j, "off");
    off.gameObject().setActive(false);
    EXPECT_EQ(w.findObjectOfType<Recorder>(), &on);
    EXPECT_EQ(w.findObjectsOfType<Recorder>(), std::vector<Recorder*>{&on});
}

TEST(Lookup, TemplatesAreNeverFound) {
    World w;
    GameObject& t = w.createTemplate("Mummy");
    t.setTag("Mummy");
    EXPECT_EQ(w.findWithTag("Mummy"), nullptr);
    EXPECT_FALSE(t.activeInHierarchy());
}

TEST(Lookup, SecondSingletonThatDestroysItselfOnCreationIsNotFoundInTheSameFrame) {
    struct Single : Component {
        void awake() override {
            GameObject* first = world().findWithTag("DataManager");
            // The object may already carry the tag itself, as second does, so finding itself must
            // not count as finding a rival.
            if (first && first != &gameObject()) {
                world().destroy(gameObject());
                return;
            }
            gameObject().setTag("DataManager");
            world().keepAlive(gameObject());
        }
    };
    World w;
    GameObject& first = w.createObject("first");
    first.addComponent<Single>();
    GameObject& second = w.createObject("second");
    second.setTag("DataManager");
    second.addComponent<Single>();
    // No step has run, so second is only marked for destruction here and still has its tag.
    EXPECT_EQ(w.findAllWithTag("DataManager"), std::vector<GameObject*>{&first});
}

}  // namespace
}  // namespace tl::test
