/*
 * Switches on the listed arrows at a player contact, passing over empty entries of the list.
 */
#include "dialogue/TutorialArrows.h"

#include "platform/physics/Collider.h"

namespace tl {

void TutorialArrows::onTriggerEnter(Collider& other) {
    if (other.gameObject().tag() != "Player") return;
    for (auto& arrow : arrows)
        if (arrow) arrow->setActive(true);
}

}  // namespace tl
