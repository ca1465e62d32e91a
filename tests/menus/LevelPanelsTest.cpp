// A level's panels: pausing freezes the level and keeps every input from it, resuming and
// restarting give normal time back, the menu is reached after a confirmation and a save, the
// win panel's buttons keep the record, settings save and reload, and the map view.
#include <filesystem>
#include <sstream>

#include "GameRun.h"
#include "menus/MapasoWeno.h"
#include "menus/WinPanelButtons.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"
#include "player/PlayerCanvas.h"
#include "player/PlayerMovement.h"

namespace tl::app {
namespace {

// Every test begins half a second into Level01, with the HUD and panels running. Scripts passed to
// run() give the input and state() dumps the result; components are reached directly only for what
// a script cannot do or a dump does not show. Tests that need another scene or a prepared save
// file call start() again, which replaces the running game.
class LevelPanels : public GameRun {
protected:
    void SetUp() override {
        start("Level01");
        run("wait 0.5\n");
    }
    // Dereferenced without a check, so the scene must hold this panel at this path.
    WinPanelButtons& pausePanel() { return *component<WinPanelButtons>("Canvas/Panels/PausePanel"); }
    // Each call takes a new dump, so a stored result is a snapshot that later frames do not
    // change.
    json player() { return state()["player"]; }
};

TEST_F(LevelPanels, PausingFreezesTheLevelAndNothingActsBehindThePanel) {
    run("key Escape\nframes 1\n");
    // Taken once the pause is in force, so every later difference would have happened behind the
    // panel.
    const json before = player();
    // The axis is not released here. It is still held when the second Escape resumes the level,
    // and that is what moves the player in the last check.
    run("axis 1 0\nkey Space\nwait 1\n");
    json s = state();
    EXPECT_TRUE(s["panels"]["pause"].get<bool>());
    EXPECT_EQ(s["timeScale"], 0.0);
    EXPECT_EQ(s["player"]["x"], before["x"]) << "no key moves the player";
    EXPECT_EQ(s["player"]["seconds"], before["seconds"]) << "the timer stands";
    EXPECT_EQ(s["player"]["oil"], before["oil"]) << "no flash";
    // The button may stay interactable while paused; it is enough that the panel covers it. The
    // pressable test comes first, so find() is dereferenced only when the button exists.
    EXPECT_FALSE(pressable("Canvas/HUD/FlashButton") && world().system<ui::UiSystem>().reachable(*find("Canvas/HUD/FlashButton")))
        << "the display's buttons are out of reach";
    run("key Escape\nframes 1\nwait 0.5\naxis 0 0\n");
    s = state();
    EXPECT_FALSE(s["panels"]["pause"].get<bool>());
    EXPECT_EQ(s["timeScale"], 1.0);
    EXPECT_GT(s["player"]["x"].get<double>(), before["x"].get<double>()) << "the player walks again";
}

// The same tap is made twice, paused and in play. The second one proves that the box was within
// reach, so the first failed because of the pause and not the distance.
TEST_F(LevelPanels, ATapOnTheLevelWhilePausedOpensNothing) {
    std::string error;
    const json box = json::parse(runner->list("TreasureBox", error))["objects"][0];
    const double x = box["x"], y = box["y"];
    std::ostringstream go;
    // The player is put one unit beside the box, and the tap falls between two Escapes. The wait
    // after resuming gives a wrongly accepted tap time to deliver its treasure.
    go << "teleport " << x + 1.0 << " " << y << "\nframes 2\nkey Escape\nframes 1\ntap " << x << " " << y
       << "\nframes 2\nkey Escape\nframes 1\nwait 3\n";
    run(go.str());
    // The count starts at -1 and the first treasure makes it 0, so 0 would already mean an opened
    // box.
    EXPECT_EQ(state()["player"]["treasures"], -1) << "the press landed on the pause panel";
    std::ostringstream again;
    again << "tap " << x << " " << y << "\nwait 3\n";
    run(again.str());
    EXPECT_EQ(state()["player"]["treasures"], 0) << "the same tap in play opens it";
}

// Start toggles the pause on and off. Losing focus is tried from the running state, where it must
// pause and stop time just like the button.
TEST_F(LevelPanels, TheControllerStartButtonAndALostFocusPause) {
    run("pad Start\nframes 1\n");
    EXPECT_TRUE(state()["panels"]["pause"].get<bool>());
    run("pad Start\nframes 1\n");
    EXPECT_FALSE(state()["panels"]["pause"].get<bool>());
    run("focus-lost\nframes 1\n");
    EXPECT_TRUE(state()["panels"]["pause"].get<bool>());
    EXPECT_EQ(state()["timeScale"], 0.0);
}

TEST_F(LevelPanels, OnlyZeroAndOneAnswerAConfirmation) {
    run("click Canvas/HUD/PauseButton\nframes 1\nclick Restart\nframes 1\n");
    EXPECT_TRUE(state()["panels"]["restartConfirm"].get<bool>());
    // Called directly with a value that is neither yes nor no. Both calls must be ignored: the
    // scene stays, and so does the open confirmation.
    pausePanel().Reload(2);
    pausePanel().ExitGame(2);
    run("frames 2\n");
    EXPECT_EQ(state()["scene"]["name"], "Level01");
    EXPECT_TRUE(state()["panels"]["restartConfirm"].get<bool>());
    // A No closes only the question and leads back to the pause panel, not into play.
    run("click No\nframes 1\n");
    EXPECT_FALSE(state()["panels"]["restartConfirm"].get<bool>());
    EXPECT_TRUE(state()["panels"]["pause"].get<bool>());
}

TEST_F(LevelPanels, RestartingFromThePauseGivesAFreshRunInNormalTime) {
    // The player is first moved to x = 20, away from the start at 24, so finding it at 24 again
    // shows that the level was really loaded anew.
    run("teleport 20 6.5\nframes 2\nkey Escape\nframes 1\nclick Restart\nframes 1\nclick Yes\nframes 2\n");
    json s = state();
    EXPECT_EQ(s["scene"]["name"], "Level01");
    // Pausing set the time scale to 0, and it has to be restored on the way out or the new run
    // would stand still.
    EXPECT_EQ(s["timeScale"], 1.0);
    EXPECT_FALSE(s["panels"]["pause"].get<bool>());
    EXPECT_EQ(s["player"]["x"], 24.0) << "back at the start";
    EXPECT_FALSE(component<PlayerMovement>("Player")->paused);
    // No save was written before this test, so the file's absence shows that the restart left the
    // disk alone.
    EXPECT_FALSE(std::filesystem::exists(savePath())) << "restarting does not save";
}

TEST_F(LevelPanels, TheMenuIsReachedAfterTheConfirmationAndASave) {
    run("key Escape\nframes 1\nclick Main menu\nframes 1\n");
    EXPECT_TRUE(state()["panels"]["menuConfirm"].get<bool>());
    run("click Yes\nframes 2\n");
    EXPECT_EQ(state()["scene"]["name"], "Menu");
    // The menu is entered from a stopped level, so normal time must come back here too.
    EXPECT_EQ(state()["timeScale"], 1.0);
    EXPECT_TRUE(std::filesystem::exists(savePath()));
}

TEST_F(LevelPanels, TheWinPanelsNextAndRestartKeepTheRecord) {
    auto* canvas = component<PlayerCanvas>("Player");
    // The count is one less than the stars: 2 gives three stars in this run and 0 gives one star
    // in the second.
    canvas->collectedTreasures = 2;
    canvas->Win();
    // The panel reveals its stars one by one, so the wait lets it finish before the label is read.
    run("wait 4\n");
    ASSERT_TRUE(state()["panels"]["win"].get<bool>());
    // Index 1 is Level01, as index 0 belongs to the Tutorial.
    ASSERT_EQ(readSave().levelStats[1], 3);
    EXPECT_EQ(text("Canvas/Panels/WinPanel/StarsCount"), "3");
    run("click Restart\nframes 1\nclick Yes\nframes 2\n");
    EXPECT_EQ(state()["scene"]["name"], "Level01");
    EXPECT_EQ(state()["progress"]["levels"][1]["stars"], 3);
    // The restart built a new scene, so the earlier pointer is dead and the component must be
    // looked up again.
    canvas = component<PlayerCanvas>("Player");
    canvas->collectedTreasures = 0;
    canvas->Win();
    run("wait 2\nclick Next tomb\nframes 2\n");
    json s = state();
    EXPECT_EQ(s["scene"]["name"], "Level02");
    // The second run was worth one star. Both the progress in memory and the file must keep the
    // three of the first.
    EXPECT_EQ(s["progress"]["levels"][1]["stars"], 3) << "a poorer run keeps the better record";
    EXPECT_EQ(readSave().levelStats[1], 3);
}

TEST_F(LevelPanels, EveryLevelOffersTheNextButTheLastOfTheMainGroup) {
    for (int level = 1; level <= 10; ++level) {
        // Scene names have two digits: Level01 to Level09, then Level10.
        const std::string name = (level < 10 ? "Level0" : "Level") + std::to_string(level);
        start(name);
        run("frames 2\n");
        // Level 10 ends the main group, so its win panel has no Next button although further tombs
        // follow in the build.
        EXPECT_EQ(find("Canvas/Panels/WinPanel/Next")->activeSelf(), level < 10) << name;
        EXPECT_TRUE(find("Canvas/Panels/WinPanel/Restart")->activeSelf()) << name;
    }
}

TEST_F(LevelPanels, TheLastBuiltFurtherTombOffersNoNextLevel) {
    const struct {
        const char* scene;
        // Whether the win panel offers Next. It is false only for the last tomb, which has nothing
        // after it.
        bool next;
    } tombs[] = {{"Further01", true}, {"Further02", true}, {"Further03", false}};  // the last of the build
    for (const auto& t : tombs) {
        start(t.scene);
        run("frames 2\n");
        EXPECT_EQ(find("Canvas/Panels/WinPanel/Next")->activeSelf(), t.next) << t.scene;
        EXPECT_TRUE(find("Canvas/Panels/WinPanel/Restart")->activeSelf()) << t.scene;
    }
}

TEST_F(LevelPanels, SettingsInTheLevelSaveOnClosingAndReloadOnOpening) {
    run("key Escape\nframes 1\nclick Settings\nframes 1\n");
    EXPECT_TRUE(state()["panels"]["settings"].get<bool>());
    // Moves the slider without saving; the new value reaches the file when the panel closes.
    component<ui::Slider>("Canvas/Panels/SettingsPanel/Body/SfxSlider")->setValue(0.4f);
    run("click Close\nframes 1\n");
    EXPECT_FALSE(state()["panels"]["settings"].get<bool>());
    EXPECT_TRUE(state()["panels"]["pause"].get<bool>());
    EXPECT_FLOAT_EQ(readSave().sfx, 0.4f);
    // The file is changed while the panel is closed. Seeing 0.7 on the music slider then proves
    // that opening reads the file again instead of showing remembered values.
    writeSave({}, 0, 0.7f, 0.1f);
    run("click Settings\nframes 1\n");
    EXPECT_FLOAT_EQ(component<ui::Slider>("Canvas/Panels/SettingsPanel/Body/MusicSlider")->value(), 0.7f);
}

TEST_F(LevelPanels, TheMapButtonShowsOnlyInALevelWonBefore) {
    EXPECT_FALSE(shown("Canvas/HUD/MapButton")) << "never won";
    // One star for Level01. The file must be written before the level starts again, as the
    // button's visibility follows the loaded record.
    writeSave({0, 1}, 1);
    start("Level01");
    run("frames 2\n");
    ASSERT_TRUE(shown("Canvas/HUD/MapButton"));
    const json p = player();
    auto* map = component<MapasoWeno>("Map Marker");
    // The marker is kept 200 units to the right of the player, with the same offset before and
    // after the walk.
    EXPECT_FLOAT_EQ(find("Map Marker")->position().x, p["x"].get<float>() + 200);
    run("click Canvas/HUD/MapButton\nframes 1\n");
    json s = state();
    EXPECT_TRUE(s["panels"]["map"].get<bool>());
    EXPECT_FALSE(shown("Main Camera"));
    EXPECT_TRUE(shown("Map Camera"));
    // Only the on-screen joystick is cut off. The axis input below still moves the player, which
    // is how the marker can be seen to follow.
    EXPECT_FALSE(component<PlayerMovement>("Player")->joystick) << "the on-screen joystick no longer steers";
    EXPECT_FALSE(world().system<ui::UiSystem>().reachable(*find("Canvas/HUD/FlashButton"))) << "touches are blocked";
    run("axis 1 0\nwait 0.5\naxis 0 0\n");
    EXPECT_NEAR(find("Map Marker")->position().x, state()["player"]["x"].get<double>() + 200, 1e-3) << "the marker follows";
    // With the map open, Escape closes it, and the main camera and the joystick must both come
    // back.
    run("key Escape\nframes 1\n");
    EXPECT_FALSE(map->mapShown());
    EXPECT_TRUE(shown("Main Camera"));
    EXPECT_TRUE(component<PlayerMovement>("Player")->joystick);
}

}  // namespace
}  // namespace tl::app
