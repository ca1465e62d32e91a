/*
 * Holds one TL_REGISTER line for each of nine component classes, run by a single call. A class
 * added to them needs its header included above and its own line in the function.
 */
#include "player/PlayerTypes.h"

#include "player/AudioPause.h"
#include "player/CameraController.h"
#include "player/Flash.h"
#include "player/FlashCharge.h"
#include "player/MusicChanger.h"
#include "player/PlayerCanvas.h"
#include "player/PlayerCollisions.h"
#include "player/PlayerMovement.h"
#include "player/TapAhead.h"

namespace tl {

void registerPlayerTypes() {
    TL_REGISTER(PlayerCanvas);
    TL_REGISTER(PlayerMovement);
    TL_REGISTER(PlayerCollisions);
    TL_REGISTER(Flash);
    TL_REGISTER(FlashCharge);
    TL_REGISTER(CameraController);
    TL_REGISTER(MusicChanger);
    TL_REGISTER(AudioPause);
    TL_REGISTER(TapAhead);
}

}  // namespace tl
