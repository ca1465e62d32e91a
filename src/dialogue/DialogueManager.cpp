/*
 * Shows a dialogue one sentence at a time from a queue. StartDialogue fills the queue and shows
 * the first sentence; each later DisplayNextSentence takes one more, and the call that finds the
 * queue empty ends the dialogue. Meanwhile the audio source is paused, the map button is off and
 * the touch blocker is up, until EndDialogue reverses all three. EndDialogue also closes the
 * panel, frees the player and sets the time scale to 1, though StartDialogue does not touch these.
 */
#include "dialogue/DialogueManager.h"

#include "dialogue/Dialogue.h"
#include "platform/core/World.h"
#include "platform/ui/CanvasGroup.h"
#include "player/PlayerMovement.h"
#include "progress/DataManager.h"

namespace tl {

void setInteractable(GameObject* canvas, bool interactable) {
    if (!canvas) return;
    auto* group = canvas->getComponent<ui::CanvasGroup>();
    if (!group) group = &canvas->addComponent<ui::CanvasGroup>();
    group->interactable = interactable;
}

void DialogueManager::describe(TypeBuilder<DialogueManager>& t) {
    t.field("dialogueText", &DialogueManager::dialogueText)
        .field("dialoguePanel", &DialogueManager::dialoguePanel)
        .field("blockTouch", &DialogueManager::blockTouch)
        .field("mapButton", &DialogueManager::mapButton)
        .field("firstSentence", &DialogueManager::firstSentence)
        .field("arrows", &DialogueManager::arrows)
        .field("dialogueActive", &DialogueManager::dialogueActive)
        .field("source", &DialogueManager::source);
    t.op("DisplayNextSentence", &DialogueManager::DisplayNextSentence).op("EndDialogue", &DialogueManager::EndDialogue);
}

void DialogueManager::start() {
    firstSentence = false;
    canvas = world().findWithTag("Canvas");
    sentences.clear();
}

// Falls back to English when no DataManager object or component is found.
bool DialogueManager::spanish() const {
    GameObject* data = world().findWithTag("DataManager");
    auto* dm = data ? data->getComponent<DataManager>() : nullptr;
    return dm && dm->spanish;
}

void DialogueManager::StartDialogue(const Dialogue& dialogue) {
    // Set before the first sentence is shown, since a dialogue with no sentences reaches
    // EndDialogue within this call, which must leave the flag false.
    dialogueActive = true;
    if (source) source->pause();
    sentences.clear();
    if (mapButton) mapButton->interactable = false;
    if (blockTouch) blockTouch->setActive(true);
    // The language is read once here, so a change halfway through leaves the queued sentences as
    // they are.
    for (const std::string& s : dialogue.in(spanish())) sentences.push_back(s);
    DisplayNextSentence();
}

void DialogueManager::DisplayNextSentence() {
    // True when the last sentence is about to be shown: with three sentences, on the third call.
    // The flag is reset only in start(), so the arrows are turned on here just once until then.
    if (!firstSentence && sentences.size() == 1) {
        for (std::size_t i : kHintArrows)
            if (i < arrows.size() && arrows[i]) arrows[i]->setActive(true);
        firstSentence = true;
    }
    if (sentences.empty()) {
        EndDialogue();
        return;
    }
    if (dialogueText) dialogueText->text = sentences.front();
    sentences.pop_front();
}

void DialogueManager::EndDialogue() {
    world().clock().setTimeScale(1);
    if (GameObject* player = world().findWithTag("Player"))
        if (auto* movement = player->getComponent<PlayerMovement>()) movement->paused = false;
    setInteractable(canvas.get(), true);
    if (dialoguePanel) dialoguePanel->setActive(false);
    if (blockTouch) blockTouch->setActive(false);
    if (mapButton) mapButton->interactable = true;
    for (auto& arrow : arrows)
        if (arrow) arrow->setActive(false);
    dialogueActive = false;
    if (source) source->unPause();
}

// The text widget keeps its last sentence after the end, hence the check of dialogueActive.
std::string DialogueManager::shownSentence() const {
    return dialogueActive && dialogueText ? dialogueText->text : std::string();
}

}  // namespace tl
