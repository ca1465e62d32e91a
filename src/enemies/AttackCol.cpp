/*
 * Turns a player contact into PlayerCanvas::TakeDamage; an object with another tag or without that
 * component is ignored.
 */
#include "enemies/AttackCol.h"

#include "platform/physics/Collider.h"
#include "player/PlayerCanvas.h"

namespace tl {

void AttackCol::onTriggerEnter(Collider& other) {
    if (other.gameObject().tag() != "Player") return;
    if (auto* canvas = other.gameObject().getComponent<PlayerCanvas>()) canvas->TakeDamage();
}

}  // namespace tl
