/*
 * Makes the menu components known to the reflection registry; a new one needs its include above
 * and its own TL_REGISTER line, while MenuRules and MenuVolumes offer only free functions and so
 * have none.
 */
#include "menus/MenuTypes.h"

#include "menus/LevelStats.h"
#include "menus/MapaDesbloq.h"
#include "menus/MapasoWeno.h"
#include "menus/SceneSwitch.h"
#include "menus/StartMenu.h"
#include "menus/TestJoystick.h"
#include "menus/UpdateCheck.h"
#include "menus/WinPanelButtons.h"
#include "menus/transicionLevel.h"

namespace tl {

void registerMenuTypes() {
    TL_REGISTER(SceneSwitch);
    TL_REGISTER(StartMenu);
    TL_REGISTER(LevelStats);
    TL_REGISTER(MapaDesbloq);
    TL_REGISTER(MapasoWeno);
    TL_REGISTER(WinPanelButtons);
    TL_REGISTER(UpdateCheck);
    TL_REGISTER(transicionLevel);
    TL_REGISTER(TestJoystick);
}

}  // namespace tl
