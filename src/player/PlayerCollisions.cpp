/*
 * Re-arms damage and lights up props, both from update. canTakeDmg is only ever set to true here;
 * once it is cleared, timer_ adds up frame time until timeBetweenDmg has passed. The ray needs the
 * PlayerCanvas found in start for its oil level, and without one it is not cast.
 */
#include "player/PlayerCollisions.h"

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "player/PlayerCanvas.h"

namespace tl {

void PlayerCollisions::describe(TypeBuilder<PlayerCollisions>& t) {
    t.field("raycastCollisionLayer", &PlayerCollisions::raycastCollisionLayer)
        .field("canTakeDmg", &PlayerCollisions::canTakeDmg)
        .field("timeBetweenDmg", &PlayerCollisions::timeBetweenDmg);
}

void PlayerCollisions::start() { canvas_ = gameObject().getComponent<PlayerCanvas>(); }

void PlayerCollisions::update() {
    if (!canTakeDmg) {
        timer_ += world().deltaTime();
        if (timer_ >= timeBetweenDmg) {
            timer_ = 0;
            canTakeDmg = true;
        }
    }
    if (!canvas_ || canvas_->oilAmount <= 0) return;
    castRay();
}

void PlayerCollisions::castRay() {
    // Rotation 0 looks along +x, so a player turned to 90 degrees casts straight up.
    const Vec2 facing = rotate({1, 0}, gameObject().rotation());
    RaycastHit hit = world().system<PhysicsSystem>().raycast(gameObject().position().xy(), facing, kRayLength,
                                                             raycastCollisionLayer);
    GameObject* object = hit ? &hit.collider->gameObject() : nullptr;
    if (object && object->tag() == "Prop") {
        prop_ = object;
        if (GameObject* marker = object->child(0)) marker->setActive(true);
        return;
    }
    // prop_ holds the last prop the ray reached, so its marker can be hidden once the ray meets
    // something else or nothing.
    if (prop_)
        if (GameObject* marker = prop_->child(0)) marker->setActive(false);
}

}  // namespace tl
