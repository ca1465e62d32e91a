/*
 * Makes the Animator component known to the reflection registry.
 */
#include "platform/anim/AnimTypes.h"

#include "platform/anim/Animator.h"

namespace tl {

void registerAnimTypes() { TL_REGISTER(Animator); }

}  // namespace tl
