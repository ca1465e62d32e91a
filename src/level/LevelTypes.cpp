/*
 * Gathers the registration of the level's component classes in one function, which has to run
 * before scene data naming them is read. A new level component needs both its include and its own
 * line in the function, or its name stays unknown to scene data.
 */
#include "level/LevelTypes.h"

#include "level/DoorRot.h"
#include "level/DoorsController.h"
#include "level/EmptyBox.h"
#include "level/Entrance.h"
#include "level/Lever.h"
#include "level/PalancaTutorial.h"
#include "level/Quicksand.h"
#include "level/RandomTrapsController.h"
#include "level/Spikes.h"
#include "level/TorchPlace.h"
#include "level/TorchProp.h"
#include "level/Treasure.h"
#include "level/TreasureBox.h"
#include "level/TreasurePos.h"
#include "level/TreasuresController.h"

namespace tl {

void registerLevelTypes() {
    TL_REGISTER(TreasuresController);
    TL_REGISTER(TreasurePos);
    TL_REGISTER(Entrance);
    TL_REGISTER(TreasureBox);
    TL_REGISTER(EmptyBox);
    TL_REGISTER(Treasure);
    TL_REGISTER(PalancaTutorial);
    TL_REGISTER(TorchPlace);
    TL_REGISTER(TorchProp);
    TL_REGISTER(Spikes);
    TL_REGISTER(Quicksand);
    TL_REGISTER(RandomTrapsController);
    TL_REGISTER(DoorsController);
    TL_REGISTER(DoorRot);
    TL_REGISTER(Lever);
}

}  // namespace tl
