/*
 * Wins the level through the player's canvas on contact, and is spent even when no canvas is
 * found.
 */
#include "level/Entrance.h"

#include "platform/physics/Collider.h"
#include "player/PlayerCanvas.h"

namespace tl {

void Entrance::onTriggerEnter(Collider& other) {
    if (!enabled() || other.gameObject().tag() != "Player") return;
    if (auto* canvas = other.gameObject().getComponent<PlayerCanvas>()) canvas->Win();
    setEnabled(false);
}

}  // namespace tl
