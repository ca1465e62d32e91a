#pragma once
// Starts a scene's settings set-up on creation: opens the settings panel so its sliders can be
// found, then has the game data load the save file into them (which closes the panel again).
#include "platform/core/GameObject.h"

namespace tl {

class DataManager;

class SettingsDataLoader : public Component {
public:
    Ref<GameObject> settingsPanel;

    void awake() override;

    static void describe(TypeBuilder<SettingsDataLoader>& t);

private:
    Ref<DataManager> dataManager_;
};

}  // namespace tl
