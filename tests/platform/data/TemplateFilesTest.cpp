// Template files: each copy is an independent tree whose inner references point into itself;
// copies in a scene take changes to their fields, children, flags and transforms.
#include <gtest/gtest.h>

#include "TestTypes.h"
#include "platform/data/SceneLoader.h"

namespace tl::test {
namespace {

// Loads one scene of template copies before each test and checks how the copies relate to each
// other, to their template and to the rest of the scene. TorchA serves as the nearly plain copy
// and TorchB as the changed one, so a value is often checked on one and contrasted with the other.
// Expected values come from scenes/test/templates.json and the templates it names, and have to
// change with them. The last test leaves the scene aside and loads and copies a template by hand.
class TemplateFiles : public ::testing::Test {
protected:
    // The types must be registered before the scene is loaded, since its components are looked up
    // by name.
    void SetUp() override {
        registerDataTestTypes(TOMBLIGHT_SOURCE_DIR "/assets");
        DataErrors errors = loadScene(world, "scenes/test/templates.json");
        for (auto& e : errors) ADD_FAILURE() << e.text();
    }
    World world;
};

TEST_F(TemplateFiles, TwoCopiesAreIndependentAndPointIntoThemselves) {
    for (const char* name : {"TorchA", "TorchB"}) {
        GameObject* torch = at(world, name);
        ASSERT_NE(torch, nullptr) << name;
        GameObject* flame = torch->findChild("Flame");
        ASSERT_NE(flame, nullptr);
        Probe* p = torch->getComponent<Probe>();
        // Compares addresses, not values: a reference still pointing into the template or into the
        // other copy would name a different Flame and fail.
        EXPECT_EQ(p->counter.get(), flame->getComponent<Counter>()) << name;
        EXPECT_EQ(p->marks, (std::vector<Ref<GameObject>>{torch, flame})) << name;
        EXPECT_EQ(p->onClick.target.get(), flame) << name;
        EXPECT_EQ(torch->tag(), "Torch");
        EXPECT_FALSE(torch->isTemplate());
    }
    GameObject* a = at(world, "TorchA");
    // Called on TorchB, then read on TorchA, whose count must still be 1.
    at(world, "TorchB")->getComponent<Probe>()->onClick.call();
    EXPECT_EQ(a->findChild("Flame")->getComponent<Counter>()->hits, 1) << "a call on one copy leaves the other";
    EXPECT_EQ(a->getComponent<Probe>()->target.get(), a->findChild("Flame"));
    EXPECT_EQ(a->position(), (Vec3{3, 4, 0}));
    // position() includes the parent: TorchA at (3, 4, 0) plus the Flame's own (0, 0.5, 0) gives
    // (3, 4.5, 0).
    EXPECT_EQ(a->findChild("Flame")->position(), (Vec3{3, 4.5f, 0}));
}

TEST_F(TemplateFiles, ACopyTakesChangesToItselfAndToItsChildrenByPath) {
    GameObject* b = at(world, "TorchB");
    Probe* p = b->getComponent<Probe>();
    EXPECT_EQ(b->getComponents<Probe>().size(), 1u) << "a component the copy has is changed, not added";
    EXPECT_EQ(p->label, "B");
    EXPECT_EQ(p->target.get(), at(world, "Player")) << "a reference out of the copy";
    EXPECT_FLOAT_EQ(b->transform().rotation, 90);
    GameObject* flame = b->findChild("Flame");
    EXPECT_FALSE(flame->activeSelf());
    EXPECT_EQ(flame->transform().scale, (Vec3{2, 2, 1}));
    EXPECT_EQ(flame->transform().position, (Vec3{0, 0.5f, 0})) << "what an override leaves out stays";
    // TorchA's Flame has 1 here, so the 9 belongs to this copy alone.
    EXPECT_EQ(flame->getComponent<Counter>()->hits, 9);
    ASSERT_NE(b->findChild("Extra"), nullptr);
    // The template's Flame and the added Extra; a changed child must not turn up a second time.
    EXPECT_EQ(b->children().size(), 2u);
    GameObject* spark = flame->findChild("Spark");
    ASSERT_NE(spark, nullptr) << "an override adds children below the child it changes";
    EXPECT_EQ(spark->getComponent<Probe>()->target.get(), at(world, "Player"));
    EXPECT_EQ(spark->getComponent<Probe>()->counter.get(), flame->getComponent<Counter>()) << "its paths reach into the copy";
    EXPECT_EQ(at(world, "TorchA")->findChild("Flame")->children().size(), 0u) << "and only to that copy";
}

// The Sarcophagus names its own template in a field. That is a reference and makes no copy, so it
// does not run into the refusal that a template containing itself gets.
TEST_F(TemplateFiles, TemplatesNestAndMayNameThemselves) {
    GameObject* s = at(world, "Sarcophagus");
    ASSERT_NE(s, nullptr);
    GameObject* flame = at(world, "Sarcophagus/Torch/Flame");
    ASSERT_NE(flame, nullptr);
    EXPECT_EQ(flame->getComponent<Counter>()->hits, 5) << "the inner copy's override";
    EXPECT_EQ(s->getComponent<Probe>()->target.get(), flame);
    EXPECT_EQ(s->findChild("Torch")->getComponent<Probe>()->counter.get(), flame->getComponent<Counter>());
    // The field holds the template itself, not the object in the scene that carries the field,
    // though both have the same name.
    const GameObject* spawn = s->getComponent<Probe>()->spawn.root.get();
    ASSERT_NE(spawn, nullptr);
    EXPECT_TRUE(spawn->isTemplate());
    EXPECT_EQ(spawn->name(), "Sarcophagus");
}

TEST_F(TemplateFiles, ATemplateLoadsOnceAndCopiesAtRunTime) {
    DataErrors errors;
    // The short name here and the file path below must lead to the same object, which is why the
    // two pointers are compared.
    GameObject* first = loadTemplate(world, "test/Torch", errors);
    GameObject* second = loadTemplate(world, "templates/test/Torch.json", errors);
    // Checked before the failing load further down, which adds to the same list; that is also why
    // errors[0] there is the missing file's.
    EXPECT_TRUE(errors.empty());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    GameObject& copy = world.instantiate(*first, {7, 0, 0}, 0);
    // Copying at run time redirects inner references just as loading a scene does.
    EXPECT_EQ(copy.getComponent<Probe>()->target.get(), copy.findChild("Flame"));
    EXPECT_EQ(loadTemplate(world, "Nope", errors), nullptr);
    ASSERT_FALSE(errors.empty());
    // Searched for within the name, because the assets folder stands in front of it.
    EXPECT_NE(errors[0].file.find("templates/Nope.json"), std::string::npos);
    EXPECT_EQ(errors[0].message, "cannot open the file");
}

}  // namespace
}  // namespace tl::test
