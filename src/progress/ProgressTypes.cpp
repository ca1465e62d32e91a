#include "progress/ProgressTypes.h"

#include "progress/DataManager.h"
#include "progress/LanguageManager.h"
#include "progress/SettingsDataLoader.h"

namespace tl {

void registerProgressTypes() {
    TL_REGISTER(DataManager);
    TL_REGISTER(SettingsDataLoader);
    TL_REGISTER(LanguageManager);
}

}  // namespace tl
