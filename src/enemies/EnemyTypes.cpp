/*
 * Enters the four enemy components; a further one needs its header and its own line here.
 */
#include "enemies/EnemyTypes.h"

#include "enemies/AttackCol.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyCollision.h"
#include "enemies/Escorpitron.h"

namespace tl {

void registerEnemyTypes() {
    TL_REGISTER(Enemy);
    TL_REGISTER(EnemyCollision);
    TL_REGISTER(AttackCol);
    TL_REGISTER(Escorpitron);
}

}  // namespace tl
