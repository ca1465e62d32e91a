// The menu scene as a player works it: the level panel behind its fades, a level started after
// a save, settings that save on closing and reload on opening, the language, the exit
// confirmation, the outside pages, and the same through the keyboard and a controller.
#include <filesystem>
#include <fstream>

#include "GameRun.h"
#include "menus/StartMenu.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Slider.h"

namespace tl::app {
namespace {

// Each test begins in the running menu scene. A test that needs a save in place when the scene
// starts writes it and calls start a second time, since SetUp has already run by then.
class Menu : public GameRun {
protected:
    void SetUp() override { start("Menu"); run("frames 2\n"); }
    StartMenu& menu() { return *component<StartMenu>("Menu"); }
};

// The two waits bracket the fade: at 0.4 seconds the panel must still be closed, and at 0.6 it
// must be open. A fade made longer or shorter than that needs new waits here.
TEST_F(Menu, TheLevelPanelOpensAfterItsFadeAndClosesTheSameWay) {
    run("click Play\nwait 0.4\n");
    EXPECT_FALSE(state()["panels"]["levels"].get<bool>()) << "still fading";
    run("wait 0.2\n");
    EXPECT_TRUE(state()["panels"]["levels"].get<bool>());
    EXPECT_FALSE(component<ScreenEffects>("Darkness")->enabled()) << "no screen effects behind the map";
    run("click Back\nwait 0.6\n");
    EXPECT_FALSE(state()["panels"]["levels"].get<bool>());
    EXPECT_TRUE(component<ScreenEffects>("Darkness")->enabled());
}

// If each press flipped the panel, two presses would cancel out and leave it closed. Both the
// menu's own flag and the reported panel are checked after the fade.
TEST_F(Menu, ASecondPressWithinTheFadeGoesTheSameWay) {
    run("click Play\nframes 6\nclick Play\nwait 0.6\n");
    EXPECT_TRUE(menu().levelsPanelOn);
    EXPECT_TRUE(state()["panels"]["levels"].get<bool>()) << "both presses opened it";
}

// Both delays, the fade before the panel and the wait before a level loads, have to run on scaled
// time. At scale zero neither may finish, however many frames pass.
TEST_F(Menu, NoWaitEndsWhileTheTimeScaleIsZero) {
    writeSave({1}, 1);
    start("Menu");
    run("frames 2\n");
    world().clock().setTimeScale(0);
    run("click Play\nwait 2\n");
    EXPECT_FALSE(state()["panels"]["levels"].get<bool>());
    // Called directly because the level panel never opened, so there is no level button to click.
    // The 3 seconds that follow are longer than the roughly 2 seconds a level start takes at
    // normal speed.
    menu().LoadLevel(3);
    run("wait 3\n");
    EXPECT_EQ(state()["scene"]["name"], "Menu");
}

TEST_F(Menu, StartingALevelSavesFirstThenLoadsItAfterTheClosingCircle) {
    writeSave({2}, 2);
    start("Menu");
    run("frames 2\nclick Play\nwait 0.6\n");
    // With the file gone, its return one frame after the click can only come from the save made
    // when the level is started. The 2 stars read back show that the progress loaded earlier was
    // written, not an empty record.
    std::filesystem::remove(savePath());
    run("click Canvas/Levels/Level1\nframes 1\n");
    ASSERT_TRUE(std::filesystem::exists(savePath())) << "saved before the transition";
    EXPECT_EQ(readSave().levelStats[0], 2);
    // The menu must still be there after 1.9 seconds and the level must be loaded 0.2 seconds
    // later, which places the change of scene at about 2 seconds.
    run("wait 1.9\n");
    EXPECT_EQ(state()["scene"]["name"], "Menu");
    run("wait 0.2\n");
    EXPECT_EQ(state()["scene"]["name"], "Level01");
}

TEST_F(Menu, ClosingTheSettingsSavesAndOpeningThemReloads) {
    run("click Settings\nframes 1\n");
    ASSERT_TRUE(state()["panels"]["settings"].get<bool>());
    // Moving the slider changes the volume at once, while the save file must stay absent until the
    // panel is closed.
    component<ui::Slider>("Canvas/Settings/Body/MusicSlider")->setValue(0.3f);
    EXPECT_FLOAT_EQ(state()["volumes"]["music"].get<float>(), 0.3f);
    EXPECT_FALSE(std::filesystem::exists(savePath())) << "a slider does not save";
    run("click Close\nframes 1\n");
    EXPECT_FLOAT_EQ(readSave().music, 0.3f);
    // Replaces the save behind the running menu with values that differ from those in memory.
    // Reading 0.6 and 0.2 afterwards proves that opening the panel loads the file again.
    writeSave({}, 0, 0.6f, 0.2f);
    run("click Settings\nframes 1\n");
    EXPECT_FLOAT_EQ(component<ui::Slider>("Canvas/Settings/Body/MusicSlider")->value(), 0.6f);
    EXPECT_FLOAT_EQ(component<ui::Slider>("Canvas/Settings/Body/SfxSlider")->value(), 0.2f);
    // The mixer works in decibels, so a linear volume of 0.2 becomes 20 * log10(0.2), about
    // -13.98.
    EXPECT_NEAR(state()["mixer"]["SFX"].get<double>(), 20 * std::log10(0.2), 1e-3);
}

// Each caption exists as two text components, one per language, and a switch enables one and
// disables the other. The button of the language in use carries the tick and cannot be pressed, so
// both sides are checked.
TEST_F(Menu, TheLanguageSwitchesAndSwitchesBack) {
    run("click Settings\nframes 1\n");
    EXPECT_FALSE(pressable("Canvas/Settings/Body/EnglishButton")) << "the language in use cannot be pressed";
    run("click Español\nframes 1\n");
    json s = state();
    EXPECT_EQ(s["language"], "es");
    EXPECT_TRUE(component<ui::Text>("Canvas/Main/Play/LabelEs")->enabled());
    EXPECT_FALSE(component<ui::Text>("Canvas/Main/Play/LabelEn")->enabled());
    EXPECT_TRUE(pressable("Canvas/Settings/Body/EnglishButton"));
    EXPECT_FALSE(pressable("Canvas/Settings/Body/SpanishButton"));
    EXPECT_TRUE(component<ui::Image>("Canvas/Settings/Body/SpanishButton/Tick")->enabled());
    EXPECT_FALSE(component<ui::Image>("Canvas/Settings/Body/EnglishButton/Tick")->enabled());
    run("click English\nframes 1\n");
    EXPECT_EQ(state()["language"], "en");
    EXPECT_TRUE(component<ui::Text>("Canvas/Main/Play/LabelEn")->enabled());
}

TEST_F(Menu, QuittingAsksFirstAndOnlyZeroQuits) {
    run("click Quit\nframes 1\n");
    EXPECT_TRUE(state()["panels"]["quitConfirm"].get<bool>());
    // An argument other than zero must neither quit nor close the question that is already open.
    menu().ExitGame(2);
    EXPECT_TRUE(state()["panels"]["quitConfirm"].get<bool>());
    EXPECT_FALSE(state()["quit"].get<bool>());
    run("click No\nframes 1\n");
    EXPECT_FALSE(state()["panels"]["quitConfirm"].get<bool>());
    EXPECT_FALSE(state()["quit"].get<bool>());
    run("click Quit\nframes 1\nclick Yes\nframes 1\n");
    EXPECT_TRUE(state()["quit"].get<bool>());
}

TEST_F(Menu, CreditsOpenAndClose) {
    run("click Credits\nframes 1\n");
    EXPECT_TRUE(state()["panels"]["credits"].get<bool>());
    run("click Close\nframes 1\n");
    EXPECT_FALSE(state()["panels"]["credits"].get<bool>());
}

TEST_F(Menu, OutsidePagesOpenOnlyConfiguredSecureAddresses) {
    run("click Instagram\nclick Twitter\nclick LinkedIn\nclick Store page\nframes 1\n");
    EXPECT_EQ(state()["browser"], (json{"https://www.instagram.com/tesmorra/?hl=es", "https://twitter.com/Tesmorra",
                                        "https://www.linkedin.com/company/tesmorra/",
                                        "https://play.google.com/store/apps/details?id=com.tesmorra.tomblight"}));
    // A player's own configuration may move a page, but never off https.
    std::filesystem::create_directories(dir.file("config"));
    // Of the three overrides only the second may take effect: the first host is not https, and the
    // third package id holds characters that would add a parameter to the query.
    std::ofstream(dir.file("config/services.json"))
        << R"({"instagramHost": "http://www.instagram.com", "twitterHost": "https://x.example", "packageId": "a&b=c"})";
    // The file is written while the game is already running, so the configuration has to be read
    // again before the clicks.
    GameConfig::reload();
    run("click Instagram\nclick Twitter\nclick Store page\nframes 1\n");
    json opened = state()["browser"];
    // The browser list keeps growing through the test: four pages from the first round plus one
    // from the second make five. The other two clicks must add nothing, and index 4 is the new
    // entry.
    ASSERT_EQ(opened.size(), 5u);
    EXPECT_EQ(opened[4], "https://x.example/Tesmorra");
}

TEST_F(Menu, TheKeyboardAndAControllerMoveAVisibleFocus) {
    EXPECT_TRUE(state()["focus"].is_null()) << "no focus before a key asks for one";
    // The first key press only places the focus on Play; it takes a second Down to reach Settings.
    run("key Down\nframes 1\n");
    EXPECT_EQ(state()["focus"], "Canvas/Main/Play");
    run("key Down\nframes 1\n");
    EXPECT_EQ(state()["focus"], "Canvas/Main/Settings");
    run("key Return\nframes 1\n");
    json s = state();
    EXPECT_TRUE(s["panels"]["settings"].get<bool>());
    EXPECT_EQ(s["focus"], "Canvas/Settings/Body/MusicSlider") << "the focus moves into the panel";
    run("key Left\nframes 1\n");
    // One press of Left gives 0.9, so this value depends on both the starting volume and the
    // slider's step for keys.
    EXPECT_NEAR(state()["volumes"]["music"].get<double>(), 0.9, 1e-4) << "left turns a slider down";
    run("key Escape\nframes 1\n");
    EXPECT_FALSE(state()["panels"]["settings"].get<bool>()) << "Escape is the panel's close button";
    // Closing the panel has put the focus back on Settings, and the controller carries on from
    // where the keyboard left it.
    run("pad DPadDown\nframes 1\npad DPadDown\nframes 1\npad A\nframes 1\n");
    EXPECT_TRUE(state()["panels"]["credits"].get<bool>()) << "down twice from Settings is Credits";
    run("pad B\nframes 1\n");
    EXPECT_FALSE(state()["panels"]["credits"].get<bool>());
    // Needed for the last check to mean something: the focus must exist before the pointer can
    // hide it.
    ASSERT_FALSE(state()["focus"].is_null());
    // Fed straight to the input system as a press and release at one point, without naming a
    // button to click.
    world().system<InputSystem>().pointerDown(0, {5, 5});
    world().system<InputSystem>().pointerUp(0, {5, 5});
    run("frames 1\n");
    EXPECT_TRUE(state()["focus"].is_null()) << "a press of the mouse or a finger hides the focus";
}

}  // namespace
}  // namespace tl::app
