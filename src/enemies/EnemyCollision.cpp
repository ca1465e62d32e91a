/*
 * Sorts the sensor's contacts by tag and passes them to the Enemy found at start; without an
 * Enemy, doors stay shut too.
 */
#include "enemies/EnemyCollision.h"

#include "enemies/Enemy.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"

namespace tl {

void EnemyCollision::start() { controller_ = gameObject().getComponentInParent<Enemy>(); }

void EnemyCollision::onTriggerEnter(Collider& other) {
    if (!controller_) return;
    GameObject& touched = other.gameObject();
    if (touched.tag() == "MummyDoor") {
        // A door without an Animator still holds the mummy for the wall break.
        if (auto* door = touched.getComponent<Animator>()) door->setBool("Open", true);
        controller_->WallCollision();
    } else if (touched.tag() == "Flash") {
        controller_->Flashed();
    }
}

}  // namespace tl
