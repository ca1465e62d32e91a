// Template copies: fresh trees whose inner references point into the copy.
#include <gtest/gtest.h>

#include "Recorder.h"

namespace tl::test {
namespace {

// Builds one template whose root carries references of several sorts and whose child carries a
// Recorder, then copies it and looks at where each reference in the copy leads. References to
// objects or components inside the template must move to the matching ones in the copy, while
// those to outside objects and other templates stay as they are. Holder names its fields in
// describe(), which makes them known to the registry by name, so both types are registered before
// the template is built.
struct Holder : Component {
    Ref<Recorder> inner;       // a component inside the template
    Ref<GameObject> outside;   // an object outside it
    Template spawn;            // another template
    std::vector<Ref<GameObject>> parts;
    static void describe(TypeBuilder<Holder>& t) {
        t.field("inner", &Holder::inner);
        t.field("outside", &Holder::outside);
        t.field("spawn", &Holder::spawn);
        t.field("parts", &Holder::parts);
    }
};

class Templates : public ::testing::Test {
protected:
    void SetUp() override {
        TL_REGISTER(Recorder);
        TL_REGISTER(Holder);
        templ = &world.createTemplate("Mummy");
        templ->setTag("Mummy");
        // Parenting to the template makes this object part of it, so it runs no callbacks here
        // although createObject is the ordinary call.
        GameObject& hitbox = world.createObject("Hitbox", templ);
        hitbox.transform().position = {0, 1, 0};
        auto& rec = hitbox.addComponent<Recorder>();
        rec.journal = &journal;
        rec.label = "hitbox";
        auto& h = templ->addComponent<Holder>();
        h.inner = &rec;
        h.outside = &world.createObject("Player");
        h.spawn.root = &world.createTemplate("Dust");
        // Holds the root and a child, so the remapping has to reach inside a list and cover the
        // root itself.
        h.parts = {templ, &hitbox};
    }
    Journal journal;  // outlives the world, whose teardown still reports
    World world;
    GameObject* templ = nullptr;
};

TEST_F(Templates, ATemplateRunsNoCallbacksItself) { EXPECT_TRUE(journal.lines.empty()); }

TEST_F(Templates, CopiesAreIndependentAndTheirInnerReferencesPointIntoThemselves) {
    GameObject& one = world.instantiate(*templ, {3, 4, 0}, 90);
    GameObject& two = world.instantiate(*templ, {-3, 0, 0}, 0);
    for (GameObject* copy : {&one, &two}) {
        auto* h = copy->getComponent<Holder>();
        ASSERT_NE(h, nullptr);
        GameObject* hitbox = copy->findChild("Hitbox");
        ASSERT_NE(hitbox, nullptr);
        EXPECT_EQ(h->inner.get(), hitbox->getComponent<Recorder>());
        EXPECT_EQ(h->outside.get(), world.find("Player")) << "outside references stay";
        EXPECT_EQ(h->spawn.root.get()->name(), "Dust") << "templates stay";
        // Comparing with the copy's own root and child shows that no element still points at the
        // template, and that the order is kept.
        EXPECT_EQ(h->parts, (std::vector<Ref<GameObject>>{copy, hitbox}));
        EXPECT_EQ(hitbox->getComponent<Recorder>()->label, "hitbox") << "fields are copied";
        EXPECT_EQ(copy->tag(), "Mummy");
    }
    EXPECT_NE(one.findChild("Hitbox"), two.findChild("Hitbox"));
    // The child sits at (0, 1) locally; turned by 90 degrees that becomes (-1, 0), and added to
    // (3, 4) it gives (2, 4).
    EXPECT_NEAR(one.findChild("Hitbox")->position().x, 2, 1e-4) << "placed and rotated as asked";
    EXPECT_NEAR(one.findChild("Hitbox")->position().y, 4, 1e-4);
    // The template has the same tag but does not count, so two copies give two.
    EXPECT_EQ(world.findAllWithTag("Mummy").size(), 2u);
}

TEST_F(Templates, CreationCallbacksSeeCopiedFields) {
    struct Checker : Component {
        std::string seen;
        std::string value;
        // Saves what value held at creation; a copy filled in only afterwards would leave seen
        // empty.
        void awake() override { seen = value; }
        static void describe(TypeBuilder<Checker>& t) { t.field("value", &Checker::value); }
    };
    TL_REGISTER(Checker);
    GameObject& t = world.createTemplate("T");
    t.addComponent<Checker>().value = "set in data";
    EXPECT_EQ(world.instantiate(t, {}, 0).getComponent<Checker>()->seen, "set in data");
}

}  // namespace
}  // namespace tl::test
