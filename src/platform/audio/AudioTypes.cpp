/*
 * Puts AudioSource into the reflection registry through the TL_REGISTER macro.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioSource.h"

namespace tl {

void registerAudioTypes() { TL_REGISTER(AudioSource); }

}  // namespace tl
