// The level map's rule for the data validator: lists that do not fit the levels are named.
#include <gtest/gtest.h>

#include "menus/LevelStats.h"
#include "menus/MenuRules.h"
#include "platform/core/World.h"
#include "platform/data/ValidationRules.h"
#include "platform/ui/Button.h"

namespace tl {
namespace {

// The object tree is built by hand, and the errors are compared as one ordered list, so a change
// in the order of the rule's checks fails this test just as a missing error does.
TEST(LevelMapRule, NamesEachListThatDoesNotFitAndAButtonWithoutAButton) {
    registerMenuRules();
    World world;
    GameObject& map = world.createObject("Levels");
    auto& stats = map.addComponent<LevelStats>();
    for (int k = 0; k < 11; ++k) {
        GameObject& b = world.createObject("Level" + std::to_string(k), &map);
        // Child 4 gets no Button but still goes into the list, so the list has its full eleven
        // entries and the fault lies in one entry, which the last message names by its path.
        if (k != 4) b.addComponent<ui::Button>();
        stats.levelsList.push_back(Ref<GameObject>(&b));
    }
    // Every slot shares one ScriptableLevels, because resize copies the same pointer. Eleven
    // entries match the eleven buttons.
    stats.level.resize(11, std::make_shared<ScriptableLevels>());
    DataErrors errors;
    ErrorSink sink("scenes/menu.json", errors);
    std::vector<GameObject*> roots = {&map};
    ValidationRules::instance().run({sink.file(), false, roots, nullptr}, sink);
    std::vector<std::string> fields;
    for (const DataError& e : errors) fields.push_back(e.path + " " + e.field);
    EXPECT_EQ(fields, (std::vector<std::string>{
                          "Levels LevelStats.starsTexts", "Levels LevelStats.timerTexts", "Levels LevelStats.relicText",
                          "Levels LevelStats.timerText", "Levels LevelStats.bestTimeEn", "Levels LevelStats.bestTimeEs",
                          "Levels LevelStats.relicImage", "Levels LevelStats.timerImage", "Levels LevelStats.relicsNeeded",
                          "Levels LevelStats.totalStarsText", "Levels LevelStats.levelsList"}));
    // Stops here on a wrong count, before errors[0] and errors[10] are read.
    ASSERT_EQ(errors.size(), 11u);
    EXPECT_EQ(errors[0].message, "expected 11 star labels, one per level of both groups, found 0");
    EXPECT_EQ(errors[10].message, "\"Levels/Level4\" has no Button to open its level");
}

}  // namespace
}  // namespace tl
