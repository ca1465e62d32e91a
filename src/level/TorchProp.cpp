#include "level/TorchProp.h"

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/SpriteRenderer.h"
#include "player/PlayerCanvas.h"

namespace tl {

void TorchProp::start() { source_ = gameObject().getComponent<AudioSource>(); }

void TorchProp::onTriggerEnter(Collider& other) {
    // Walking out and back in before the removal must not count the same torch twice.
    if (taken_ || other.gameObject().tag() != "Player") return;
    auto* canvas = other.gameObject().getComponent<PlayerCanvas>();
    if (!canvas) return;
    taken_ = true;
    if (source_) source_->play();
    canvas->CollectProp();
    // In the player's hand now: only its sound stays behind until the removal.
    if (auto* sprite = gameObject().getComponent<SpriteRenderer>()) sprite->setEnabled(false);
    for (Collider* c : gameObject().getComponents<Collider>()) c->setEnabled(false);  // and out of the lantern's ray
    if (GameObject* marker = gameObject().child(0)) marker->setActive(false);
    world().destroy(gameObject(), kRemoveDelay);
}

}  // namespace tl
