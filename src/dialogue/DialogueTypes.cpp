/*
 * Enters the four dialogue components; a further one needs its header and its own TL_REGISTER line
 * here.
 */
#include "dialogue/DialogueTypes.h"

#include "dialogue/Dialogue.h"
#include "dialogue/DialogueManager.h"
#include "dialogue/DialogueTrigger.h"
#include "dialogue/TutorialArrows.h"

namespace tl {

void registerDialogueTypes() {
    TL_REGISTER(Dialogue);
    TL_REGISTER(DialogueManager);
    TL_REGISTER(DialogueTrigger);
    TL_REGISTER(TutorialArrows);
}

}  // namespace tl
