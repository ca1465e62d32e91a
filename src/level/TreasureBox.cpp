/*
 * Opens a sarcophagus once and raises its treasure after a delay. closed_ ties the parts together:
 * onTap clears it, which refuses later taps and also silences the tutorial hint, since both
 * trigger callbacks ask showsHint first. The treasure itself is a template that
 * TreasuresController::place hands to each sarcophagus it deals.
 */
#include "level/TreasureBox.h"

#include "level/Reach.h"
#include "level/Toggles.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace tl {

void TreasureBox::describe(TypeBuilder<TreasureBox>& t) {
    t.field("tutorialBox", &TreasureBox::tutorialBox)
        .field("canvasPanel", &TreasureBox::canvasPanel)
        .field("sarcofagoPanel", &TreasureBox::sarcofagoPanel)
        .field("palancaPanel", &TreasureBox::palancaPanel)
        .field("panelAnim", &TreasureBox::panelAnim)
        .field("treasure", &TreasureBox::treasure);
    t.op("TreasureAppears", &TreasureBox::TreasureAppears);
}

void TreasureBox::start() {
    player_ = world().findWithTag("Player");
    treasurePos_ = gameObject().child(0);
    anim_ = gameObject().getComponent<Animator>();
    source_ = gameObject().getComponent<AudioSource>();
}

void TreasureBox::onTap() {
    if (world().deltaTime() == 0) return;  // paused
    // A tap from too far away leaves canOpen_ false and so does nothing; the player can come
    // closer and tap again.
    if (player_ && withinReach(*player_, gameObject(), kOpenDistance)) canOpen_ = true;
    if (!closed_ || !canOpen_) return;
    setOpen(anim_, true);
    if (source_) source_->play();
    canOpen_ = false;
    closed_ = false;
    // Hidden here because closed_ is now false, so the trigger exit that would close the hint
    // returns early.
    if (tutorialBox) setActive(canvasPanel, false);
    invoke("TreasureAppears", kTreasureDelay);
}

void TreasureBox::TreasureAppears() {
    // Checked when the delay has passed, by which time the sarcophagus is already open: on a fault
    // it stays open and empty, with the reason logged.
    if (!treasure.root || !treasurePos_) {
        logError("TreasureBox on \"" + gameObject().path() + "\": " +
                 (treasure.root ? "no first child to raise the treasure from" : "treasure is not set"));
        return;
    }
    world().instantiate(*treasure.root, treasurePos_->position(), treasure.root->rotation());
}

void TreasureBox::onTriggerStay(Collider&) {
    if (!showsHint()) return;
    setActive(canvasPanel, true);
    setActive(sarcofagoPanel, true);
    setActive(palancaPanel, false);
    setOpen(panelAnim, true);
}

void TreasureBox::onTriggerExit(Collider&) {
    if (!showsHint()) return;
    setOpen(panelAnim, false);
    setActive(sarcofagoPanel, false);
    setActive(palancaPanel, false);
}

}  // namespace tl
