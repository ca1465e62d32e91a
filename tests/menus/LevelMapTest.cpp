// The level map: the unlocking rule at each threshold, the best-time labels, and the menu's map
// as a player opens it, with stars and times from the save file.
#include <array>

#include "GameRun.h"
#include "menus/LevelStats.h"
#include "menus/StartMenu.h"
#include "progress/DataManager.h"
#include "progress/PuebaGP.h"
#include "progress/ScriptableLevels.h"

namespace tl::app {
namespace {

// Stars needed by each map button, indexed by level number, with entry 0 for the first level,
// which is open from the start. The tests compare the game with this copy, so a changed threshold
// has to be changed here as well.
constexpr std::array<int, 11> kNeeds{0, 1, 3, 5, 7, 9, 11, 13, 15, 17, 28};

// Only the level just before k holds a star, and the total is passed separately, so the two
// conditions can be tested apart. For k = 3 a total of 5 opens and 4 does not; with level 2
// emptied, even 99 stars fail.
TEST(LevelUnlock, EachButtonOpensAtItsThresholdAndNotOneStarShort) {
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        std::vector<int> s(11, 0);
        s[static_cast<std::size_t>(k - 1)] = 1;
        const int need = kNeeds[static_cast<std::size_t>(k)];
        EXPECT_TRUE(LevelStats::opens(k, need, s));
        EXPECT_FALSE(LevelStats::opens(k, need - 1, s));
        // Level 1 is left out because it needs only its one star in total, with no condition on
        // the level before it.
        if (k >= 2) {
            s[static_cast<std::size_t>(k - 1)] = 0;
            EXPECT_FALSE(LevelStats::opens(k, 99, s)) << "the level before holds no star";
        }
    }
    // Eight threes, a two and a one make 27, one short of what level 10 needs. The same list
    // passes with a total of 28, since the total comes from the argument and is not summed from
    // the list.
    const std::vector<int> nineWon{3, 3, 3, 3, 3, 3, 3, 3, 2, 1};
    EXPECT_FALSE(LevelStats::opens(10, 27, nineWon));
    EXPECT_TRUE(LevelStats::opens(10, 28, nineWon));
}

// Seconds are padded to two digits and minutes are not. Only zero minutes together with zero
// seconds read as no time yet; 2 minutes and 0 seconds is a real time and shows as 2:00.
TEST(LevelUnlock, BestTimesReadMinutesAndTwoDigitSeconds) {
    struct Case {
        int min;
        float sec;
        const char* shown;
    } cases[] = {{0, 9, "0:09"}, {0, 10, "0:10"}, {1, 5, "1:05"}, {12, 40, "12:40"}, {2, 0, "2:00"}, {0, 0, "--:--"}};
    for (const Case& c : cases) {
        ScriptableLevels r;
        r.minTimer = c.min;
        r.secTimer = c.sec;
        EXPECT_EQ(LevelStats::bestTime(r), c.shown);
    }
}

// There is no SetUp that starts the game, because several tests must first write the save file
// that the menu loads at its start.
class LevelMap : public GameRun {
protected:
    std::string button(int k) { return "Canvas/Levels/Level" + std::to_string(k); }
    // Can be called again after Back, and each opening refreshes the buttons and labels. The wait
    // gives the panel time to open before the dump is read.
    void openMap() {
        run("frames 2\nclick Play\nwait 0.6\n");
        ASSERT_TRUE(state()["panels"]["levels"].get<bool>());
    }
};

// With no save file the progress is empty, so every button after the first must be shut, with its
// star marker showing and dashes for a time.
TEST_F(LevelMap, ANewGameOpensOnlyTheFirstLevel) {
    start("Menu");
    openMap();
    EXPECT_TRUE(pressable(button(0)));
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(pressable(button(k)));
        EXPECT_TRUE(shown(button(k) + "/Needs")) << "the marker tells the stars it needs";
        EXPECT_EQ(text(button(k) + "/Needs/Count"), std::to_string(kNeeds[static_cast<std::size_t>(k)]));
        EXPECT_EQ(text(button(k) + "/Time"), "--:--");
    }
    EXPECT_EQ(text("Canvas/Levels/TotalStars"), "x 0");
    // The dumped progress is checked besides the buttons, as the two can differ: a level may be
    // unlocked and still not pressable.
    json levels = state()["progress"]["levels"];
    EXPECT_TRUE(levels[0]["unlocked"].get<bool>());
    EXPECT_FALSE(levels[1]["unlocked"].get<bool>());
}

TEST_F(LevelMap, StoredStarsOpenLevelsAndShowTheirStarsAndTimes) {
    // Stars for levels 0, 1 and 2, with their total given separately. writeSave gives each won
    // level one minute plus its index in seconds, hence 1:00 and 1:01 below.
    writeSave({3, 2, 0}, 5);
    start("Menu");
    openMap();
    EXPECT_TRUE(pressable(button(1))) << "5 stars";
    EXPECT_TRUE(pressable(button(2))) << "3 stars and Level01 won";
    // The total of 5 meets level 3's threshold exactly, so only the missing star of level 2 keeps
    // it shut.
    EXPECT_FALSE(pressable(button(3))) << "5 stars, but Level02 holds none";
    EXPECT_FALSE(shown(button(1) + "/Needs"));
    EXPECT_TRUE(shown(button(3) + "/Needs"));
    EXPECT_FALSE(shown(button(3) + "/Relic")) << "a locked level's icons are hidden";
    // Here the text component is disabled rather than its object, so this check asks the component
    // and not shown().
    EXPECT_FALSE(component<ui::Text>(button(3) + "/Stars")->enabled());
    EXPECT_EQ(text(button(0) + "/Stars"), "x 3");
    EXPECT_EQ(text(button(0) + "/Time"), "1:00");
    EXPECT_EQ(text(button(1) + "/Stars"), "x 2");
    EXPECT_EQ(text(button(1) + "/Time"), "1:01");
    // Without the "x " prefix, because the refresh writes star labels only for levels that hold
    // stars.
    EXPECT_EQ(text(button(2) + "/Stars"), "0") << "a level never finished keeps its label";
    EXPECT_EQ(text("Canvas/Levels/TotalStars"), "x 5");
}

// Nine levels with three stars and one with a single star give 28, exactly what level 10 needs, so
// only the missing scene can keep it shut.
TEST_F(LevelMap, ALevelOpenByStarsButNotYetBuiltStaysShut) {
    writeSave({3, 3, 3, 3, 3, 3, 3, 3, 3, 1}, 28);
    start("Menu");
    // A build that stops short of scene 12.
    const auto full = world().scenes().buildList();
    auto names = full;
    // Twelve names are scenes 0 to 11. Level k is scene k + 2, so level 10 would need scene 12.
    names.resize(12);
    world().scenes().setBuildList(names);
    openMap();
    EXPECT_TRUE(state()["progress"]["levels"][10]["unlocked"].get<bool>());
    EXPECT_FALSE(shown(button(10) + "/Needs")) << "the stars are enough";
    EXPECT_FALSE(pressable(button(10))) << "the build holds no scene 12";
    EXPECT_TRUE(pressable(button(3)));
    run("click Back\nwait 0.6\n");
    // The list is put back while the map is closed; opening it again must pick up the change
    // without a restart.
    world().scenes().setBuildList(full);
    openMap();
    EXPECT_TRUE(pressable(button(10))) << "with Level10 built, 28 stars open it";
}

TEST_F(LevelMap, UnlockAllLevelsAndTheFurtherGroupOpenWhateverTheStars) {
    start("Menu");
    auto* stats = component<LevelStats>("Canvas/Levels");
    ASSERT_NE(stats, nullptr);
    ASSERT_FALSE(stats->extraLevelsList.empty());
    auto* b = component<ui::Button>("Canvas/Levels/Further0");
    ASSERT_NE(b, nullptr);
    // Shut by hand first, so the button can only end up open if the refresh opens it.
    b->interactable = false;
    // Must be set before the map opens, since that is when the buttons are refreshed.
    stats->unlockAllLevels = true;
    openMap();
    EXPECT_TRUE(b->interactable) << "the further group has no star requirement";
    for (int k = 1; k <= 3; ++k) EXPECT_TRUE(pressable(button(k))) << k;
    // Locking a level is what shows its marker. With everything unlocked that step does not run,
    // so the marker stays hidden as the scene has it.
    EXPECT_FALSE(shown(button(1) + "/Needs")) << "markers keep the scene's state";
}

TEST_F(LevelMap, AFreshStartOpensEveryFurtherTomb) {
    const struct {
        const char* button;
        const char* scene;
    } tombs[] = {{"Further0", "Further01"}, {"Further1", "Further02"}, {"Further2", "Further03"}};
    for (std::size_t j = 0; j < std::size(tombs); ++j) {
        SCOPED_TRACE(tombs[j].button);
        // Entering a tomb leaves the menu, so each round starts again from it.
        start("Menu");
        openMap();
        const std::string b = std::string("Canvas/Levels/") + tombs[j].button;
        EXPECT_TRUE(pressable(b)) << "a further tomb needs no stars";
        EXPECT_EQ(text(b + "/Time"), "--:--");
        // The further tombs follow the eleven main levels in the progress list, so Further0 is
        // entry 11.
        EXPECT_TRUE(state()["progress"]["levels"][11 + j]["unlocked"].get<bool>());
        run("click " + b + "\nwait 2\n");
        EXPECT_EQ(state()["scene"]["name"], tombs[j].scene);
    }
}

// The record is filled in directly, as stars, minutes and seconds. This has to happen before the
// map opens, because the labels are written then: 2 minutes and 7 seconds read 2:07.
TEST_F(LevelMap, FurtherTombsShowTheirStarsAndBestTime) {
    writeSave({}, 0);
    start("Menu");
    auto& levels = world().findWithTag("DataManager")->getComponent<DataManager>()->levels;
    ASSERT_GE(levels.size(), 12u);
    *levels[11] = ScriptableLevels{3, 2, 7.0f};
    openMap();
    EXPECT_EQ(text("Canvas/Levels/Further0/Stars"), "x 3");
    EXPECT_EQ(text("Canvas/Levels/Further0/Time"), "2:07");
}

// A save file and a cloud text written before the further tombs existed hold eleven levels.
TEST_F(LevelMap, ElevenLevelProgressLoadsWithTheFurtherTombsEmpty) {
    writeSave({3, 2, 1}, 6);
    start("Menu");
    openMap();
    // Run after each of the two ways of loading, so both must give the same fourteen entries, with
    // the last three empty.
    auto check = [&](const char* from) {
        SCOPED_TRACE(from);
        json levels = state()["progress"]["levels"];
        ASSERT_EQ(levels.size(), 14u) << "the main group and three further tombs";
        EXPECT_EQ(levels[0]["stars"], 3);
        EXPECT_EQ(levels[1]["stars"], 2);
        EXPECT_EQ(levels[2]["stars"], 1);
        for (std::size_t i = 11; i < 14; ++i) {
            EXPECT_EQ(levels[i]["stars"], 0) << i;
            EXPECT_EQ(levels[i]["minutes"], 0) << i;
            EXPECT_EQ(levels[i]["seconds"], 0) << i;
        }
    };
    check("save file");
    EXPECT_EQ(text("Canvas/Levels/Level2/Stars"), "x 1");

    // The fields are the total, music and effects volumes, then eleven stars, eleven minutes and
    // eleven seconds. The total 6 is 3 + 2 + 1; the loops below add the minutes and seconds.
    std::string cloud = "6|1.000000|1.000000|3|2|1|0|0|0|0|0|0|0|0|";
    for (int i = 0; i < 3; ++i) cloud += "1|";
    for (int i = 0; i < 8; ++i) cloud += "0|";
    for (int i = 0; i < 11; ++i) cloud += std::to_string(i) + ".000000|";
    world().findWithTag("DataManager")->getComponent<PuebaGP>()->LoadDataFromCloud(cloud);
    check("cloud text");

    // The next save writes every level, so the file grows to the longer list.
    run("click Back\nwait 0.6\nclick Play\nwait 0.6\nclick Canvas/Levels/Level0\nwait 2\n");
    const PlayerData saved = readSave();
    // Entering a level saves, and the eleven entries read from the old file become fourteen with
    // the old stars kept.
    EXPECT_EQ(saved.levelStats.size(), 14u);
    EXPECT_EQ(saved.levelStats[1], 2);
    EXPECT_EQ(saved.levelStats[13], 0);
}

// One star meets level 1's threshold, so the second opening unlocks its button. The refresh does
// not switch the icons back on, so Relic stays hidden.
TEST_F(LevelMap, IconsHiddenByALockStayHiddenWhenALaterRefreshOpensTheLevel) {
    start("Menu");
    openMap();
    ASSERT_FALSE(shown(button(1) + "/Relic"));
    run("click Back\nwait 0.6\n");
    world().findWithTag("DataManager")->getComponent<DataManager>()->totalStars = 1;
    openMap();
    EXPECT_TRUE(pressable(button(1)));
    EXPECT_FALSE(shown(button(1) + "/Relic"));
}

}  // namespace
}  // namespace tl::app
