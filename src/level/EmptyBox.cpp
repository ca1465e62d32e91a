/*
 * Opens the box at a tap within TreasureBox's own opening distance, with animation and optional
 * sound.
 */
#include "level/EmptyBox.h"

#include "level/Reach.h"
#include "level/Toggles.h"
#include "level/TreasureBox.h"
#include "platform/core/World.h"

namespace tl {

void EmptyBox::start() {
    player_ = world().findWithTag("Player");
    anim_ = gameObject().getComponent<Animator>();
    source_ = gameObject().getComponent<AudioSource>();
}

void EmptyBox::onTap() {
    if (world().deltaTime() == 0 || !closed_ || !player_) return;  // paused, or already open
    if (!withinReach(*player_, gameObject(), TreasureBox::kOpenDistance)) return;
    // Nothing here sets closed_ again, so the box opens and sounds once; a tap out of reach does
    // not use it up.
    closed_ = false;
    setOpen(anim_, true);
    if (source_) source_->play();
}

}  // namespace tl
