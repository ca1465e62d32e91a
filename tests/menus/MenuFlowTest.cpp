// The whole way through the scripted runner from scene 0: the splash, the menu, the level map,
// Level01 won, the next level, a pause, back to the menu after the confirmation, and the map
// showing Level01's stars and time; the save file is read at each step.
#include <sstream>

#include "GameRun.h"
#include "player/PlayerCanvas.h"

namespace tl::app {
namespace {

class MenuFlow : public GameRun {
protected:
    /// Keeps the mummy off: when it comes close, turn towards it and flash.
    void defend() {
        json s = state();
        if (s["mummy"].is_null() || !s["player"]["active"].get<bool>()) return;
        const double dx = s["mummy"]["x"].get<double>() - s["player"]["x"].get<double>();
        const double dy = s["mummy"]["y"].get<double>() - s["player"]["y"].get<double>();
        if (dx * dx + dy * dy > 2.8 * 2.8) return;
        std::ostringstream turn;
        turn << "axis " << (dx > 0.3 ? 1 : dx < -0.3 ? -1 : 0) << " " << (dy > 0.3 ? 1 : dy < -0.3 ? -1 : 0)
             << "\nframes 1\naxis 0 0\nkey Space\nframes 1\n";
        run(turn.str());
    }
    void winLevel01() {
        std::string error;
        json boxes = json::parse(runner->list("TreasureBox", error))["objects"];
        ASSERT_EQ(boxes.size(), 3u);
        int taken = -1;
        for (auto& box : boxes) {
            const double x = box["x"], y = box["y"];
            std::ostringstream go;
            go << "teleport " << x + 1.0 << " " << y << "\nframes 2\ntap " << x << " " << y << "\n";
            run(go.str());
            for (int i = 0; i < 80 && state()["player"]["treasures"].get<int>() == taken; ++i) {
                run("wait 0.1\n");
                defend();
            }
            ASSERT_EQ(state()["player"]["treasures"].get<int>(), ++taken);
        }
        run("teleport 23.5 5\nframes 2\naxis 0 -1\n");
        for (int i = 0; i < 40 && !state()["panels"]["win"].get<bool>(); ++i) run("frames 6\n");
        run("axis 0 0\nwait 3.5\n");
        ASSERT_TRUE(state()["panels"]["win"].get<bool>());
    }
};

TEST_F(MenuFlow, FromTheSplashToAWonLevelAndBackToTheMapShowingIt) {
    writeSave({1}, 1);  // the tutorial won: the first tomb is open
    start("");
    ASSERT_EQ(state()["scene"]["number"], 0);
    for (int i = 0; i < 130 && state()["scene"]["name"] != "Menu"; ++i) run("wait 0.1\n");  // the splash's wait
    ASSERT_EQ(state()["scene"]["name"], "Menu");
    EXPECT_EQ(readSave().totalStars, 1);

    run("click Play\nwait 0.6\n");
    ASSERT_TRUE(state()["panels"]["levels"].get<bool>());
    ASSERT_TRUE(pressable("Canvas/Levels/Level1"));
    EXPECT_FALSE(pressable("Canvas/Levels/Level2"));
    run("click Tomb 1\nframes 1\n");
    EXPECT_EQ(readSave().levelStats[0], 1) << "saved before the level";
    run("wait 2.1\n");
    ASSERT_EQ(state()["scene"]["name"], "Level01");

    winLevel01();
    const json record = state()["progress"]["levels"][1];
    EXPECT_EQ(record["stars"], 3);
    PlayerData saved = readSave();
    EXPECT_EQ(saved.levelStats[1], 3);
    EXPECT_EQ(saved.totalStars, 4);

    run("click Next tomb\nframes 2\n");
    ASSERT_EQ(state()["scene"]["name"], "Level02");
    run("wait 0.5\nkey Escape\nframes 1\n");
    EXPECT_TRUE(state()["panels"]["pause"].get<bool>());
    EXPECT_EQ(state()["timeScale"], 0.0);
    run("key Escape\nframes 1\n");
    EXPECT_FALSE(state()["panels"]["pause"].get<bool>());
    EXPECT_EQ(state()["timeScale"], 1.0);

    run("key Escape\nframes 1\nclick Main menu\nframes 1\nclick Yes\nframes 2\n");
    ASSERT_EQ(state()["scene"]["name"], "Menu");
    EXPECT_EQ(readSave().levelStats[1], 3);

    run("frames 2\nclick Play\nwait 0.6\n");
    EXPECT_EQ(text("Canvas/Levels/Level1/Stars"), "x 3");
    EXPECT_EQ(text("Canvas/Levels/Level1/Time"),
              PlayerCanvas::timeString(record["minutes"].get<int>(), record["seconds"].get<float>()));
    EXPECT_NE(text("Canvas/Levels/Level1/Time"), "--:--");
    EXPECT_EQ(text("Canvas/Levels/TotalStars"), "x 4");
    EXPECT_TRUE(pressable("Canvas/Levels/Level2")) << "4 stars and Level01 won";
}

}  // namespace
}  // namespace tl::app
