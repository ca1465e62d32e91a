#include "level/Spikes.h"

#include "platform/physics/Collider.h"
#include "player/PlayerCanvas.h"
#include "player/PlayerCollisions.h"

namespace tl {

void Spikes::onTriggerStay(Collider& other) {
    GameObject& player = other.gameObject();
    if (player.tag() != "Player") return;
    auto* collisions = player.getComponent<PlayerCollisions>();
    auto* canvas = player.getComponent<PlayerCanvas>();
    if (!collisions || !canvas || !collisions->canTakeDmg) return;
    canvas->TakeDamage();
    collisions->canTakeDmg = false;
    if (canvas->health <= 0) gameObject().setActive(false);
}

}  // namespace tl
