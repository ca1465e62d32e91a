#pragma once
// The in-level buttons: the pause button and its panel, restart after a confirmation, the next
// level, the level's settings panel with the two volumes, and the menu after a confirmation.
// Each instance has its own fields; one sits on the pause panel, one on the pause button (that
// one also pauses when the window loses focus, since the panel's own instance is asleep then).
//
// Callbacks: awake finds the player's movement and the game data; update pauses on focus loss
// while the game runs; the rest runs from button and slider events, also while paused.
#include "platform/core/GameObject.h"

namespace tl {

class DataManager;
class PlayerMovement;

class WinPanelButtons : public Component {
public:
    Ref<GameObject> pausePanel, settingsPanel, backgroundPanel;
    bool paused = false;  // this instance opened settingsPanel
    Ref<GameObject> reloadConfirmButton, exitConfirmButton;

    void awake() override;
    void update() override;

    void PauseGame();
    void ResumeGame();
    void RestartButton();
    void Reload(int exit);
    void NextLevelButton();
    void SettingsButton();
    void MainMenuButton();
    void ExitGame(int exit);
    void SetMusic(float volume);
    void SetSFX(float volume);

    static void describe(TypeBuilder<WinPanelButtons>& t);

private:
    Ref<PlayerMovement> pMovement_;
    Ref<DataManager> dataManager_;
};

}  // namespace tl
