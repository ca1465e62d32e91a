/*
 * Takes a player contact along one of two paths to open: directly, or through the StartDialogue
 * sequence while the player's firstDialogue flag is set. That flag lives on the player, so zones
 * share it and the first one touched uses it up. Both paths switch off the box collider, which
 * ends the repeated stay contacts.
 */
#include "dialogue/DialogueTrigger.h"

#include "dialogue/Dialogue.h"
#include "dialogue/DialogueManager.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "player/PlayerMovement.h"

namespace tl {

void DialogueTrigger::describe(TypeBuilder<DialogueTrigger>& t) {
    t.field("dialoguePanel", &DialogueTrigger::dialoguePanel)
        .field("button", &DialogueTrigger::button)
        .field("button2", &DialogueTrigger::button2);
    t.op("TriggerDialogue", &DialogueTrigger::TriggerDialogue).op("StartDialogue", &DialogueTrigger::StartDialogue);
}

void DialogueTrigger::start() {
    canvas = world().findWithTag("Canvas");
    dialogue = gameObject().getComponent<Dialogue>();
    GameObject* p = world().findWithTag("Player");
    player = p ? p->getComponent<PlayerMovement>() : nullptr;
}

void DialogueTrigger::onTriggerStay(Collider& other) {
    GameObject& who = other.gameObject();
    if (who.tag() != "Player") return;
    auto* movement = who.getComponent<PlayerMovement>();
    if (movement && movement->firstDialogue) {
        // Stored before the sequence starts: StartDialogue takes no argument and opens on this
        // object after its wait.
        collisioned = &who;
        movement->firstDialogue = false;
        startSequence(StartDialogue());
        return;
    }
    open(who);
    if (button2) button2->setActive(true);
}

Sequence DialogueTrigger::StartDialogue() {
    // The box goes off before the wait. With firstDialogue already cleared, another stay contact
    // during that second would take the direct path.
    disableZone();
    co_await waitSeconds(kFirstDialogueDelay);
    if (collisioned) open(*collisioned);
}

void DialogueTrigger::open(GameObject& who) {
    TriggerDialogue();
    disableZone();
    world().clock().setTimeScale(0);
    if (auto* movement = who.getComponent<PlayerMovement>()) movement->paused = true;
    setInteractable(canvas.get(), false);
    if (dialoguePanel) dialoguePanel->setActive(true);
    if (button) button->setActive(true);
}

void DialogueTrigger::TriggerDialogue() {
    auto* manager = world().findObjectOfType<DialogueManager>();
    if (manager && dialogue) manager->StartDialogue(*dialogue);
}

void DialogueTrigger::disableZone() {
    if (auto* box = gameObject().getComponent<BoxCollider>()) box->setEnabled(false);
}

}  // namespace tl
