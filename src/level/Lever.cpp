/*
 * Carries out a pull: a tap that passes the reach check opens the door, then switches the lever
 * itself to its pulled state. Parts missing from either object are skipped.
 */
#include "level/Lever.h"

#include "level/Reach.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/SpriteRenderer.h"

namespace tl {

void Lever::describe(TypeBuilder<Lever>& t) { t.field("newSprite", &Lever::newSprite); }

void Lever::start() { source_ = gameObject().getComponent<AudioSource>(); }

void Lever::onTap() {
    GameObject* player = world().findWithTag("Player");
    if (!player || !withinReach(*player, gameObject(), kTapDistance)) return;
    // Looked up at the tap, not in start, so a door placed later is found too; without one the
    // lever is still pulled.
    door_ = world().findWithTag("Door");
    if (door_) {
        if (auto* anim = door_->getComponent<Animator>()) anim->setBool("Open", true);
        if (auto* sound = door_->getComponent<AudioSource>()) sound->play();
    }
    if (auto* sprite = gameObject().getComponent<SpriteRenderer>()) sprite->sprite = newSprite;
    if (auto* box = gameObject().getComponent<BoxCollider>()) box->setEnabled(false);
    if (source_) source_->play();
    gameObject().setLayer(0);
}

}  // namespace tl
