/*
 * Enters NavAgent in the reflection registry when its one function is called.
 */
#include "platform/nav/NavTypes.h"

#include "platform/nav/NavAgent.h"

namespace tl {

void registerNavTypes() { TL_REGISTER(NavAgent); }

}  // namespace tl
