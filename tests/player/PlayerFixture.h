/*
 * Builds the level afresh each time a test loads a scene and hands its parts to the test through
 * plain pointers. SetUp only prepares the world and installs build() as the scene source; nothing
 * of the level exists until load() is called. Loading runs build(), which wires the components,
 * sets defaults and finally calls the test's adjust callback. Tests then act on the components
 * directly and advance time with run(). Each load replaces the pointers, so a test must read them
 * again afterwards instead of keeping copies.
 */
#pragma once
// A player in a small headless level: the four player components, their HUD widgets and
// panels, the game data with one record per level, and a save file in a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "TempDir.h"

#include "app/GameSetup.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/core/World.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/services/Advertising.h"
#include "platform/services/AppPaths.h"
#include "player/Flash.h"
#include "player/PlayerCanvas.h"
#include "player/PlayerCollisions.h"
#include "player/PlayerMovement.h"
#include "progress/DataManager.h"
#include "progress/LevelRecords.h"

namespace tl::test {

class PlayerFixture : public ::testing::Test {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    // A derived fixture that overrides this must call it first. The folder override comes before
    // the systems and any scene, so that saves made by the tests land in the temporary folder.
    void SetUp() override {
        dataDir = makeFreshFolder("player");
        AppPaths::setOverride(dataDir.string());
        app::registerAllTypes();
        app::createSystems(world);
        ads = new RecordingAdProvider;
        // Ownership passes to the advertising system; ads remains as a plain pointer for reading
        // the recorded calls and must not be deleted.
        world.system<Advertising>().setProvider(std::unique_ptr<AdProvider>(ads));
        world.scenes().setBuildList({"Splash", "Menu", "Tutorial", "Level01", "Level02"});
        // The scene info is ignored: whichever name is loaded, the same level is built, and only
        // the scene's place in the build list differs.
        world.scenes().setSource([this](World& w, const SceneInfo&) {
            build(w);
            return true;
        });
    }
    // Clears the override before the folder goes, so that a later test in the same process isn't
    // left pointing at a deleted path.
    void TearDown() override {
        AppPaths::setOverride("");
        std::filesystem::remove_all(dataDir);
    }

    /// Loads the level scene, optionally adjusting the player before its creation callbacks.
    void load(const std::string& scene = "Level01") {
        // The lookup result is used unchecked, so the name has to be one from the build list in
        // SetUp.
        world.loadSceneNow(*world.scenes().lookup(scene));
        // The first game data lives on; the copy each scene brings destroys itself.
        data = world.findWithTag("DataManager")->getComponent<DataManager>();
    }

    void build(World& w) {
        GameObject& dataObject = w.createObject("Data");
        dataObject.setTag("DataManager");
        data = &dataObject.addComponent<DataManager>();
        // Eleven records, "levels/0" to "levels/10". The outcome tests find the Tutorial's result
        // in the first and Level01's in the second.
        for (int i = 0; i < 11; ++i) data->levels.push_back(w.system<LevelRecords>().get("levels/" + std::to_string(i)));

        GameObject& hud = w.createObject("HUD");
        auto label = [&](const char* name) -> ui::Text* { return &w.createObject(name, &hud).addComponent<ui::Text>(); };
        auto image = [&](const char* name, GameObject* parent) -> ui::Image* {
            return &w.createObject(name, parent).addComponent<ui::Image>();
        };
        player = &w.createObject("Player");
        player->setTag("Player");
        sprite = &player->addComponent<SpriteRenderer>();
        // Deliberately not pure white, so tests can tell the standard colour from the white that
        // follows a red flash.
        sprite->color = {0.9f, 0.9f, 0.8f, 1};
        player->addComponent<AudioSource>();
        canvas = &player->addComponent<PlayerCanvas>();
        movement = &player->addComponent<PlayerMovement>();
        collisions = &player->addComponent<PlayerCollisions>();
        flash = &player->addComponent<Flash>();
        lantern = &w.createObject("Lantern", player);

        canvas->playerUI = &hud;
        canvas->playerSprite = sprite;
        canvas->heart1 = image("Heart1", &hud);
        canvas->heart2 = image("Heart2", &hud);
        canvas->heart3 = image("Heart3", &hud);
        // The hearts' own images start with no sprite, so a heart counts as emptied when it holds
        // this very pointer.
        canvas->emptyHeart = std::make_shared<Sprite>();
        canvas->oilFill = image("Oil", &hud);
        canvas->oilText = label("OilText");
        canvas->lanternLight = lantern;
        canvas->torchCountText = label("Torches");
        canvas->pauseTimerText = label("PauseTime");
        canvas->timeText = label("WinTime");
        canvas->gameOverTimeText = label("LoseTime");
        canvas->starsCount = label("Stars");
        canvas->timeBetweenConsume = 1;
        canvas->sourceHealth = player->getComponent<AudioSource>();
        canvas->hurtClips = {std::make_shared<AudioClip>(), std::make_shared<AudioClip>()};
        winPanel = &w.createObject("Win");
        losePanel = &w.createObject("Lose");
        // Both panels start hidden, so one found active was opened by the end of the level.
        winPanel->setActive(false);
        losePanel->setActive(false);
        canvas->winPanel = winPanel;
        canvas->losePanel = losePanel;
        // Each slot's picture has a named sprite while the matching star has none. A star that
        // later shows "treasure2" must therefore have taken it from the slot.
        for (int i = 0; i < 3; ++i) {
            GameObject& slot = w.createObject("Slot" + std::to_string(i), &hud);
            auto picture = std::make_shared<Sprite>();
            picture->name = "treasure" + std::to_string(i);
            image("Picture", &slot)->sprite = picture;
            canvas->treasuresImg.push_back(&slot);
            GameObject& star = w.createObject("Star" + std::to_string(i), winPanel);
            star.addComponent<ui::Image>();
            star.setActive(false);
            canvas->treasuresCollectedImg.push_back(&star);
        }
        // Makes movement follow the input axes, which the tests set directly.
        movement->joystick = false;
        movement->speed = 3;
        flash->oilConsume = 5;
        GameObject& area = w.createObject("FlashArea", player);
        area.setTag("Flash");
        auto& poly = area.addComponent<PolygonCollider>();
        // A trapezoid ahead of the player, widening from 2 units at x = 0 to 4 units at x = 3.
        poly.points = {{0, -1}, {3, -2}, {3, 2}, {0, 1}};
        poly.isTrigger = true;
        flash->flashCol = &poly;
        flash->flashLight1 = &w.createObject("Flash1", player);
        flash->flashLight2 = &w.createObject("Flash2", player);
        // Runs last so that a test's values win over the defaults above. The callback stays set
        // and runs again on each later load until the test replaces it.
        if (adjust) adjust(*this);
    }

    // Rounds to the nearest whole number of frames: 0.05 s gives 3 and 1.02 s gives 61. It counts
    // stepped time, so with a time scale of 0 the frames still run while game time stands still.
    void run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) world.step(kFrame);
    }

    std::filesystem::path dataDir;
    World world;
    RecordingAdProvider* ads = nullptr;
    std::function<void(PlayerFixture&)> adjust;
    DataManager* data = nullptr;
    // This pointer and those below stay null until the first load; the objects belong to the
    // world.
    GameObject* player = nullptr;
    GameObject* lantern = nullptr;
    GameObject *winPanel = nullptr, *losePanel = nullptr;
    SpriteRenderer* sprite = nullptr;
    PlayerCanvas* canvas = nullptr;
    PlayerMovement* movement = nullptr;
    PlayerCollisions* collisions = nullptr;
    Flash* flash = nullptr;
};

}  // namespace tl::test
