/*
 * Hurts a player who stays in the trigger: canTakeDmg on the player's PlayerCollisions gates each
 * hit and is cleared after one, so no further hit lands until other code sets it again.
 */
#include "level/Spikes.h"

#include "platform/audio/AudioSource.h"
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
    if (auto* blades = gameObject().getComponent<AudioSource>()) blades->play();
    collisions->canTakeDmg = false;
    if (canvas->health <= 0) gameObject().setActive(false);
}

}  // namespace tl
