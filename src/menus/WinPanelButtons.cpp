/*
 * Handles the level's pause, settings, restart and exit buttons by switching panels, the time
 * scale and scenes. Pausing stops the world's clock and sets the player's own paused flag;
 * resuming undoes both. Restart and exit take two steps: one handler shows a confirmation and
 * another acts on the answer, where 0 goes ahead and 1 closes the question.
 */
#include "menus/WinPanelButtons.h"

#include "menus/MenuVolumes.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "player/PlayerMovement.h"
#include "progress/DataManager.h"

namespace tl {

void WinPanelButtons::describe(TypeBuilder<WinPanelButtons>& t) {
    t.field("pausePanel", &WinPanelButtons::pausePanel)
        .field("settingsPanel", &WinPanelButtons::settingsPanel)
        .field("backgroundPanel", &WinPanelButtons::backgroundPanel)
        .field("paused", &WinPanelButtons::paused)
        .field("reloadConfirmButton", &WinPanelButtons::reloadConfirmButton)
        .field("exitConfirmButton", &WinPanelButtons::exitConfirmButton);
    t.op("PauseGame", &WinPanelButtons::PauseGame)
        .op("ResumeGame", &WinPanelButtons::ResumeGame)
        .op("RestartButton", &WinPanelButtons::RestartButton)
        .op("Reload", &WinPanelButtons::Reload)
        .op("NextLevelButton", &WinPanelButtons::NextLevelButton)
        .op("SettingsButton", &WinPanelButtons::SettingsButton)
        .op("MainMenuButton", &WinPanelButtons::MainMenuButton)
        .op("ExitGame", &WinPanelButtons::ExitGame)
        .op("SetMusic", &WinPanelButtons::SetMusic)
        .op("SetSFX", &WinPanelButtons::SetSFX);
}

namespace {

// An empty reference is skipped, so an instance may leave panels it does not use unset.
void show(const Ref<GameObject>& o, bool shown) {
    if (o) o->setActive(shown);
}

}  // namespace

void WinPanelButtons::awake() {
    // Without an object tagged Player pMovement_ stays empty, and pausing then stops only the
    // clock.
    if (GameObject* p = world().findWithTag("Player")) pMovement_ = Ref<PlayerMovement>(p->getComponent<PlayerMovement>());
    gameData(world(), dataManager_);
}

void WinPanelButtons::update() {
    // A game left running behind another window would go on without its player.
    if (!world().system<InputSystem>().focusLost() || !pausePanel || pausePanel->activeInHierarchy()) return;
    if (world().clock().timeScale() == 0) return;  // a dialogue or a notice holds the game already
    PauseGame();
}

void WinPanelButtons::PauseGame() {
    show(pausePanel, true);
    show(backgroundPanel, true);
    world().clock().setTimeScale(0);
    if (pMovement_) pMovement_->paused = true;
}

// Switches off the object this instance sits on, not pausePanel, so it closes the pause panel only
// when run on that panel's own instance.
void WinPanelButtons::ResumeGame() {
    world().clock().setTimeScale(1);
    gameObject().setActive(false);
    show(backgroundPanel, false);
    if (pMovement_) pMovement_->paused = false;
}

void WinPanelButtons::RestartButton() { show(reloadConfirmButton, true); }

void WinPanelButtons::Reload(int exit) {
    if (exit == 1) {
        show(reloadConfirmButton, false);
    } else if (exit == 0) {
        // A pause leaves the time scale at 0, so it is put back before the scene loads again.
        world().clock().setTimeScale(1);
        world().scenes().load(world().scenes().active().number);
    }
}

void WinPanelButtons::NextLevelButton() {
    world().clock().setTimeScale(1);
    // Levels follow each other by scene number: from scene 3 this loads scene 4.
    world().scenes().load(world().scenes().active().number + 1);
}

void WinPanelButtons::SettingsButton() {
    DataManager* d = gameData(world(), dataManager_);
    // Here paused only tells whether the settings panel is open; the clock is not touched. Opening
    // calls Load, closing calls Save.
    if (paused) {
        show(settingsPanel, false);
        if (d) d->Save();
        paused = false;
    } else {
        show(settingsPanel, true);
        if (d) d->Load();
        paused = true;
    }
}

void WinPanelButtons::MainMenuButton() { show(exitConfirmButton, true); }

void WinPanelButtons::ExitGame(int exit) {
    if (exit == 1) {
        show(exitConfirmButton, false);
    } else if (exit == 0) {
        world().clock().setTimeScale(1);
        if (DataManager* d = gameData(world(), dataManager_)) d->Save();
        world().scenes().load("Menu");
    }
}

void WinPanelButtons::SetMusic(float volume) { setVolume(world(), dataManager_, "Music", volume); }

void WinPanelButtons::SetSFX(float volume) { setVolume(world(), dataManager_, "SFX", volume); }

}  // namespace tl
