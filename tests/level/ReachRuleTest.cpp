// The reach rule: from the player's start, every sarcophagus position, lever, torch support and
// the exit can be got to on the navigation mesh, and each lever with its door shut. Shown on
// Level01 and Level03 with one thing moved where the player cannot get.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "TempDir.h"
#include "app/GameSetup.h"
#include "level/ReachRule.h"
#include "platform/core/World.h"
#include "platform/data/BuildList.h"
#include "platform/data/CheckFiles.h"

namespace tl::test {
namespace {

std::string read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ReachRule : public ::testing::Test {
protected:
    void SetUp() override {
        app::registerAllTypes();
        app::createSystems(world);
        app::installAssetLoaders(world, TOMBLIGHT_SOURCE_DIR "/assets");
        registerReachRule();
    }
    /// A shipped scene with pieces of its text replaced, checked alone.
    DataErrors checkEdited(const std::string& scene, const std::vector<std::pair<std::string, std::string>>& edits) {
        std::string text = read(TOMBLIGHT_SOURCE_DIR "/assets/scenes/" + scene);
        for (const auto& [from, to] : edits) {
            const std::size_t at = text.find(from);
            EXPECT_NE(at, std::string::npos) << from;
            if (at != std::string::npos) text.replace(at, from.size(), to);
        }
        const std::string path = dir.file(scene);
        std::ofstream(path) << text;
        // Its texts go with it: a scene reads its table from beside it.
        const std::string table = scene.substr(0, scene.size() - 5) + ".texts.json";
        std::ofstream(dir.file(table)) << read(TOMBLIGHT_SOURCE_DIR "/assets/scenes/" + table);
        return checkFiles({path}).errors;
    }

    World world;
    TempDir dir{"reach"};
};

TEST_F(ReachRule, NamesTheSceneObjectAndFieldOfWhatThePlayerCannotGetTo) {
    struct Case {
        const char* scene;
        std::vector<std::pair<std::string, std::string>> edits;
        const char* path;
        const char* says;
    } cases[] = {
        // A sarcophagus position walled into a pocket of its own in the bottom wall.
        {"level01.json", {{"\"&&#%#######&%##%#&..,..E::,", "\"&&#%#S#####&%##%#&..,..E::,"}}, "Positions/Position13",
         "the sarcophagus position at (5.50, 2.00) is out of the player's reach"},
        // The exit moved into the wall beside the exit hall.
        {"level01.json", {{"\"Exit\", \"transform\": {\"position\": [23.5, 2.5,", "\"Exit\", \"transform\": {\"position\": [40.5, 2.5,"}}, "Exit",
         "expected at most 0.35"},
        // Level03's far west room, with lever spots, sealed off: its way out is walled up.
        {"level03.json", {{"\"#%#%#&#%.,###S", "\"#%#%#&#%#####S"}}, "",
         "cannot be reached from the player's start"},
        // The way out of that room narrowed to a door spot, and the door of that room's own lever
        // put there: shut, it keeps the player from the lever that would open it.
        {"level03.json", {{"\"###&#%&&,:#%&x", "\"###&#%&&D#&%&x"}, {"\"DoorSpots/DoorH3\"", "\"DoorSpots/DoorH1\""}},
         "LeverSpots/Lever1", "with the door at \"DoorSpots/DoorH1\" shut, the lever spot at (4.50, 27.50) cannot be reached"},
    };
    for (const Case& c : cases) {
        const DataErrors errors = checkEdited(c.scene, c.edits);
        ASSERT_FALSE(errors.empty()) << c.scene << ": " << c.edits[0].second;
        bool found = false;
        for (const DataError& e : errors) {
            EXPECT_EQ(e.file, dir.file(c.scene));
            EXPECT_EQ(e.field, "transform.position") << e.text();
            if ((!*c.path || e.path == c.path) && e.message.find(c.says) != std::string::npos) found = true;
        }
        EXPECT_TRUE(found) << c.scene << ": " << errors.front().text();
    }
}

TEST_F(ReachRule, EveryLevelOfTheBuildListLetsThePlayerReachAllItNeeds) {
    DataErrors listed;
    for (const BuildEntry& scene : loadBuildList("scenes/build.json", listed))
        for (const DataError& e : checkFiles({TOMBLIGHT_SOURCE_DIR "/assets/" + scene.file}).errors)
            ADD_FAILURE() << e.text();
    EXPECT_TRUE(listed.empty());
}

}  // namespace
}  // namespace tl::test
