/*
 * Calls the registration function of each game module in a fixed order, component types and rules
 * alike, so that one call covers them together; it takes no arguments and holds no state itself.
 */
#include "app/GameModules.h"

#include "app/DrawnOnlyRule.h"
#include "dialogue/DialogueTypes.h"
#include "enemies/EnemyTypes.h"
#include "level/LevelRules.h"
#include "level/LevelTypes.h"
#include "menus/MenuRules.h"
#include "menus/MenuTypes.h"
#include "player/PlayerTypes.h"
#include "progress/LanguageRules.h"
#include "progress/ProgressTypes.h"

namespace tl::app {

void registerGameTypes() {
    registerProgressTypes();
    registerPlayerTypes();
    registerLevelTypes();
    registerEnemyTypes();
    registerDialogueTypes();
    registerLevelRules();
    registerLanguageRules();
    registerMenuTypes();
    registerMenuRules();
    registerDrawnOnlyRule();
}

}  // namespace tl::app
