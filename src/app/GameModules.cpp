#include "app/GameModules.h"

namespace tl::app {

void registerGameTypes() {
    // Each game folder adds its components here as they are written.
}

}  // namespace tl::app
