/*
 * Shows the settings panel on waking, then calls on the game data, found by tag, to load into it.
 */
#include "progress/SettingsDataLoader.h"

#include "platform/core/World.h"
#include "progress/DataManager.h"

namespace tl {

void SettingsDataLoader::describe(TypeBuilder<SettingsDataLoader>& t) {
    t.field("settingsPanel", &SettingsDataLoader::settingsPanel);
}

void SettingsDataLoader::awake() {
    if (settingsPanel) settingsPanel->setActive(true);
    GameObject* data = world().findWithTag("DataManager");
    // Null without a tagged object: the load is then skipped and awake leaves the panel open.
    dataManager_ = data ? data->getComponent<DataManager>() : nullptr;
    if (dataManager_) dataManager_->LoadSettingsPanel();
}

}  // namespace tl
