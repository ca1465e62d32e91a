#include "progress/ProgressTypes.h"

#include "progress/DataManager.h"
#include "progress/SettingsDataLoader.h"

namespace tl {

void registerProgressTypes() {
    TL_REGISTER(DataManager);
    TL_REGISTER(SettingsDataLoader);
}

}  // namespace tl
