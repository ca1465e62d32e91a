#pragma once
// The level's dialogue panel, on the object tagged "DialogueTrigger" (one per level). A zone
// opens a dialogue; each press of the advance control shows the next sentence, and the press
// after the last closes the panel, lets the game run again and hides the tutorial arrows. The
// last sentence of the level's first dialogue to reach one shows arrows 8 and 9.
//
// Callbacks: start finds the HUD canvas. Everything else runs when a zone or the advance
// control calls it, also while the time scale is 0.
#include <deque>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace tl {

class Dialogue;

class DialogueManager : public Component {
public:
    /// The arrows the first dialogue's last sentence shows: the ninth and the tenth.
    static constexpr std::size_t kHintArrows[] = {8, 9};

    Ref<ui::Text> dialogueText;       // the panel's sentence label
    Ref<GameObject> dialoguePanel;
    Ref<GameObject> blockTouch;       // the overlay over the level while a dialogue is open
    Ref<ui::Button> mapButton;        // not pressable while a dialogue is open
    bool firstSentence = false;       // the arrow hint has been shown
    Ref<GameObject> canvas;           // the HUD, tagged "Canvas"
    std::deque<std::string> sentences;  // still to show, first in first out
    std::vector<Ref<GameObject>> arrows;
    bool dialogueActive = false;
    Ref<AudioSource> source;          // paused while a dialogue is open

    void start() override;

    /// Opens a dialogue in the chosen language: queues its sentences and shows the first.
    void StartDialogue(const Dialogue& dialogue);
    /// Shows the next sentence, or ends the dialogue when none is left.
    void DisplayNextSentence();
    /// Closes the panel and lets the game run again.
    void EndDialogue();

    /// The sentence on the panel while a dialogue is open, else "".
    std::string shownSentence() const;

    static void describe(TypeBuilder<DialogueManager>& t);

private:
    bool spanish() const;
};

/// Makes a canvas's widgets pressable or not as a whole, through its widget group (added if it has none).
void setInteractable(GameObject* canvas, bool interactable);

}  // namespace tl
