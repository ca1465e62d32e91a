#pragma once
// A dialogue zone: a trigger box with a Dialogue beside it. The first zone the player enters in
// a level opens its dialogue one second later; every later zone opens it at once. An open
// dialogue stops the game (time scale 0), pauses the player and shuts the HUD; each zone opens
// its dialogue once.
//
// Callbacks: start finds the HUD canvas, its Dialogue and the player; trigger stay with the
// player opens the dialogue.
#include "platform/core/GameObject.h"

namespace tl {

class Dialogue;
class PlayerMovement;

class DialogueTrigger : public Component {
public:
    static constexpr float kFirstDialogueDelay = 1.0f;

    Ref<Dialogue> dialogue;
    Ref<GameObject> dialoguePanel;
    Ref<GameObject> canvas;
    Ref<GameObject> button;    // optional: shown with every opening
    Ref<GameObject> button2;   // optional: shown only when the dialogue opens at once
    Ref<PlayerMovement> player;
    Ref<GameObject> collisioned;  // the player as met at the first contact

    void start() override;
    void onTriggerStay(Collider& other) override;

    /// Opens the zone's dialogue on the level's DialogueManager.
    void TriggerDialogue();
    /// The level's first dialogue: one second of game time, then open.
    Sequence StartDialogue();

    static void describe(TypeBuilder<DialogueTrigger>& t);

private:
    void disableZone();
    void open(GameObject& who);
};

}  // namespace tl
