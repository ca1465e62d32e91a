// The whole campaign from scene 0: the splash leads to the menu, and the main group is played in
// order through the level map, the Tutorial first, each tomb won by the bot with three stars and
// left through the win panel's menu button. Before the first level and after every win the map
// opens exactly the levels the stars so far open, and the save file holds every star won. The
// run covers whatever main levels the build list holds, so it grows as tombs are dug.
#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

#include "GameRun.h"
#include "app/PlayerBot.h"

namespace tl::app {
namespace {

// Stars the main group's levels need to open; from the third on the level before must be won too.
constexpr std::array<int, 11> kNeeds{0, 1, 3, 5, 7, 9, 11, 13, 15, 17, 28};

bool opensBy(std::size_t k, int total, const std::vector<int>& stars) {
    if (k == 0) return true;
    return total >= kNeeds[k] && (k == 1 || stars[k - 1] >= 1);
}

class Campaign : public GameRun {
protected:
    /// Main levels in the build list: scenes 2 up to 12, as far as the list goes.
    std::size_t mainLevels() {
        const auto& names = world().scenes().buildList();
        return std::min<std::size_t>(11, names.size() > 2 ? names.size() - 2 : 0);
    }
    std::string button(std::size_t k) { return "Canvas/Levels/Level" + std::to_string(k); }
    std::string label(std::size_t k) { return k == 0 ? "Tutorial" : "Tomb " + std::to_string(k); }

    void openMap() {
        run("frames 2\nclick Play\nwait 0.6\n");
        ASSERT_TRUE(state()["panels"]["levels"].get<bool>());
    }
    /// The map and the dumped progress against the table for the stars won so far; only a tomb
    /// the build holds can be entered. The save file, once there is one, holds the same stars.
    void checkMap() {
        const int total = std::accumulate(won.begin(), won.end(), 0);
        const json s = state();
        EXPECT_EQ(s["progress"]["totalStars"], total);
        EXPECT_EQ(text("Canvas/Levels/TotalStars"), "x " + std::to_string(total));
        for (std::size_t k = 0; k < 11; ++k) {
            SCOPED_TRACE("level " + std::to_string(k) + " with " + std::to_string(total) + " stars");
            const bool open = opensBy(k, total, won);
            EXPECT_EQ(s["progress"]["levels"][k]["unlocked"], open);
            EXPECT_EQ(s["progress"]["levels"][k]["stars"], won[k]);
            EXPECT_EQ(pressable(button(k)), open && k < mainLevels());
        }
        if (total == 0 && !std::filesystem::exists(savePath())) return;  // a new game saves at its first level
        const PlayerData saved = readSave();
        EXPECT_EQ(saved.totalStars, total);
        for (std::size_t k = 0; k < 11; ++k) EXPECT_EQ(saved.levelStats.at(k), won[k]) << "saved stars of level " << k;
    }
    /// From the open map into level k by the button a player reads, through the closing circle.
    void enter(std::size_t k) {
        ASSERT_TRUE(pressable(button(k)));
        run("click " + label(k) + "\nframes 1\nwait 2.1\n");
        ASSERT_EQ(state()["scene"]["number"], int(k) + 2);
        ASSERT_EQ(state()["scene"]["name"], world().scenes().buildList()[k + 2]);
    }
    /// After a win: the record and the save file hold the stars, and the win panel's menu button,
    /// once confirmed, leads back to the menu, where the map opens.
    void leaveWon(std::size_t k, int stars) {
        run("wait 3.5\n");  // the stars revealed one by one
        const json s = state();
        ASSERT_TRUE(s["panels"]["win"].get<bool>());
        EXPECT_EQ(s["progress"]["levels"][k]["stars"], stars);
        EXPECT_EQ(readSave().levelStats.at(k), stars) << "saved at the win";
        won[k] = stars;
        run("click Menu\nframes 1\nclick Yes\nframes 2\n");
        ASSERT_EQ(state()["scene"]["name"], "Menu");
        openMap();
    }

    // The Tutorial teaches through dialogues and a lever of its own, which the bot does not
    // read: it is walked the way the lesson shows, on the keys.
    json readOn() {
        json s = state();
        for (int i = 0; i < 20 && s["dialogue"]["active"].get<bool>(); ++i) {
            run("key Return\nframes 1\n");
            s = state();
        }
        return s;
    }
    void defend() {
        const json s = state();
        if (s["mummy"].is_null() || !s["mummy"]["active"].get<bool>() || !s["player"]["active"].get<bool>()) return;
        const double dx = s["mummy"]["x"].get<double>() - s["player"]["x"].get<double>();
        const double dy = s["mummy"]["y"].get<double>() - s["player"]["y"].get<double>();
        if (dx * dx + dy * dy > 2.8 * 2.8) return;
        std::ostringstream flash;
        flash << "face " << s["mummy"]["x"].get<double>() << " " << s["mummy"]["y"].get<double>() << "\nkey Space\nframes 1\n";
        run(flash.str());
    }
    bool walk(double col, double row, double dy = 0) {
        const double x = col + 0.5, y = 13 - row + 0.5 + dy;  // cell centres, row 0 at the top
        for (int i = 0; i < 600; ++i) {
            const json s = readOn();
            defend();
            const double ex = x - s["player"]["x"].get<double>(), ey = y - s["player"]["y"].get<double>();
            if (std::abs(ex) < 0.15 && std::abs(ey) < 0.15) {
                run("axis 0 0\n");
                return true;
            }
            std::ostringstream step;
            step << "axis " << std::clamp(ex / 0.3, -1.0, 1.0) << " " << std::clamp(ey / 0.3, -1.0, 1.0) << "\nframes 2\n";
            run(step.str());
        }
        run("axis 0 0\n");
        return false;
    }
    void winTutorial() {
        run("wait 1.1\n");
        readOn();
        ASSERT_TRUE(walk(11, 8));
        ASSERT_TRUE(walk(17, 6));
        run("axis 0 1\nframes 1\naxis 0 0\ntap 17.5 9\n");
        for (int i = 0; i < 60 && state()["player"]["treasures"] == -1; ++i) {
            run("wait 0.1\n");
            readOn();
        }
        ASSERT_EQ(state()["player"]["treasures"], 0) << "the sarcophagus gave its treasure";
        ASSERT_TRUE(walk(21, 8));
        ASSERT_TRUE(walk(24, 8));
        ASSERT_TRUE(walk(26, 8));
        ASSERT_TRUE(walk(27, 3, -0.85));
        run("key E\nframes 2\n");
        ASSERT_TRUE(walk(32, 3, -0.75));
        run("tap 32.5 10.5\nwait 1\n");
        readOn();
        ASSERT_TRUE(state()["door"]["open"].get<bool>()) << "the lever opened the door";
        ASSERT_TRUE(walk(33, 7));
        ASSERT_TRUE(walk(40, 7));
        walk(41, 9);
        for (int i = 0; i < 20 && !state()["panels"]["win"].get<bool>(); ++i) run("frames 5\n");
    }

    std::vector<int> won = std::vector<int>(11, 0);
};

TEST_F(Campaign, EveryLevelOpensWhenItsStarsAreWonAndTheMainGroupEndsOpen) {
    start("", 11);
    ASSERT_EQ(state()["scene"]["number"], 0);
    for (int i = 0; i < 130 && state()["scene"]["name"] != "Menu"; ++i) run("wait 0.1\n");  // the splash's wait
    ASSERT_EQ(state()["scene"]["name"], "Menu");
    const std::size_t levels = mainLevels();
    ASSERT_GE(levels, 1u) << "the build list holds no Tutorial";
    ASSERT_NO_FATAL_FAILURE(openMap());
    checkMap();

    ASSERT_NO_FATAL_FAILURE(enter(0));
    ASSERT_NO_FATAL_FAILURE(winTutorial());
    ASSERT_NO_FATAL_FAILURE(leaveWon(0, 1));  // the Tutorial reveals no star but records one
    checkMap();

    bot::PlayerBot player(*runner);
    for (std::size_t k = 1; k < levels; ++k) {
        SCOPED_TRACE(world().scenes().buildList()[k + 2]);
        ASSERT_NO_FATAL_FAILURE(enter(k));
        ASSERT_TRUE(player.win()) << player.why();
        ASSERT_NO_FATAL_FAILURE(leaveWon(k, 3));
        checkMap();
    }
    for (std::size_t k = 0; k < levels; ++k) EXPECT_TRUE(pressable(button(k))) << "level " << k << " ends open";
}

}  // namespace
}  // namespace tl::app
