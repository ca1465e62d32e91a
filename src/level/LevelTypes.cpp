#include "level/LevelTypes.h"

#include "level/EmptyBox.h"
#include "level/Entrance.h"
#include "level/PalancaTutorial.h"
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
}

}  // namespace tl
