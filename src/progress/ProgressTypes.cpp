/*
 * Lists the six component types, from the game data to the cloud save and the panels, that one
 * call makes known to reflection.
 */
#include "progress/ProgressTypes.h"

#include "progress/AchievementsPanel.h"
#include "progress/DataManager.h"
#include "progress/DevScreen.h"
#include "progress/PuebaGP.h"
#include "progress/LanguageManager.h"
#include "progress/SettingsDataLoader.h"

namespace tl {

void registerProgressTypes() {
    TL_REGISTER(DataManager);
    TL_REGISTER(SettingsDataLoader);
    TL_REGISTER(LanguageManager);
    TL_REGISTER(PuebaGP);
    TL_REGISTER(DevScreen);
    TL_REGISTER(AchievementsPanel);
}

}  // namespace tl
