#include "menus/MenuTypes.h"

#include "menus/SceneSwitch.h"

namespace tl {

void registerMenuTypes() { TL_REGISTER(SceneSwitch); }

}  // namespace tl
