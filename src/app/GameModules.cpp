#include "app/GameModules.h"

#include "progress/ProgressTypes.h"

namespace tl::app {

void registerGameTypes() {
    registerProgressTypes();
}

}  // namespace tl::app
