/*
 * Switches the hint to its lever panel while the player touches the lever and closes it
 * afterwards. Enter and exit pass the same reactsTo check, which fails for good once a close tap
 * clears closed_.
 */
#include "level/PalancaTutorial.h"

#include "level/Toggles.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace tl {

void PalancaTutorial::describe(TypeBuilder<PalancaTutorial>& t) {
    t.field("canvasPanel", &PalancaTutorial::canvasPanel)
        .field("sarcofagoPanel", &PalancaTutorial::sarcofagoPanel)
        .field("palancaPanel", &PalancaTutorial::palancaPanel)
        .field("panelAnim", &PalancaTutorial::panelAnim);
}

// The player's collider is the level's one circle; its kind alone tells it apart.
bool PalancaTutorial::reactsTo(const Collider& other) const {
    return other.kind() == ColliderKind::Circle && closed_ && tutorialBox_;
}

void PalancaTutorial::onTriggerEnter(Collider& other) {
    if (!reactsTo(other)) return;
    setActive(canvasPanel, true);
    setActive(sarcofagoPanel, false);
    setActive(palancaPanel, true);
    setOpen(panelAnim, true);
}

void PalancaTutorial::onTriggerExit(Collider& other) {
    if (!reactsTo(other)) return;
    // canvasPanel stays active; only the animator's flag and the two panels are reset.
    setOpen(panelAnim, false);
    setActive(sarcofagoPanel, false);
    setActive(palancaPanel, false);
}

void PalancaTutorial::onTap() {
    GameObject* player = world().findWithTag("Player");
    // Exactly 1.0 still counts, and shut doors are not considered here.
    if (!player || distance2D(gameObject().position(), player->position()) > kTapDistance) return;
    closed_ = false;
    // Hidden here because the later exit no longer passes reactsTo.
    setOpen(panelAnim, false);
    setActive(sarcofagoPanel, false);
    setActive(palancaPanel, false);
}

}  // namespace tl
