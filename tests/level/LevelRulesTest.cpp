// The treasure chamber's rule for the data validator.
#include "ChamberFixture.h"
#include "level/LevelRules.h"
#include "platform/data/ValidationRules.h"

namespace tl::test {
namespace {

using Rules = ChamberTest;

DataErrors validate(GameObject& root, bool isTemplate = false) {
    DataErrors out;
    ErrorSink sink("levels/Level1.json", out);
    std::vector<GameObject*> roots = {&root};
    ValidationRules::instance().run({sink.file(), isTemplate, roots, nullptr}, sink);
    return out;
}

TEST_F(Rules, ReportEachProblemAtTheChamberWithItsField) {
    registerLevelRules();
    makeChamber({{true, false}, {false, true}});
    chamber->sarcophagusPos.push_back(&world.createObject("Stray"));
    chamber->treasure3 = {};
    chamber->entrance = nullptr;
    GameObject& root = chamber->gameObject();

    std::vector<std::string> fields;
    for (const DataError& e : validate(root)) {
        EXPECT_EQ(e.path, "TController");
        fields.push_back(e.field);
    }
    EXPECT_EQ(fields, (std::vector<std::string>{"TreasuresController.sarcophagusPos[2]",
                                                "TreasuresController.sarcophagusPos",
                                                "TreasuresController.treasure3", "TreasuresController.entrance"}));
    EXPECT_TRUE(validate(root, /*isTemplate*/ true).empty()) << "templates hold no chamber of their own";
}

TEST_F(Rules, AGoodChamberAndTheTutorialPass) {
    registerLevelRules();
    makeChamber({{}, {}, {}, {true, true}});
    EXPECT_TRUE(validate(chamber->gameObject()).empty());
    chamber->sarcophagusPos.clear();
    chamber->tutorial = true;
    chamber->tutorialMummy = &world.createObject("TutorialMummy");
    EXPECT_TRUE(validate(chamber->gameObject()).empty()) << "the tutorial deals nothing";
}

}  // namespace
}  // namespace tl::test
