/*
 * Moves a treasure towards a target that depends on one flag, collected_: a point above the player
 * before Collect, a drifting point around the player after it. Collect also passes the event on,
 * first to the count and slot on PlayerCanvas, then to TreasuresController, which opens the exit
 * and deals with the mummy. A missing player, canvas or controller ends the step that needs it
 * without undoing the ones before.
 */
#include "level/Treasure.h"

#include <algorithm>

#include "level/TreasuresController.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "player/PlayerCanvas.h"

namespace tl {

void Treasure::describe(TypeBuilder<Treasure>& t) {
    t.field("speed", &Treasure::speed);
    t.op("Collect", &Treasure::Collect).op("RandomMove", &Treasure::RandomMove);
}

void Treasure::start() {
    if (GameObject* c = world().findWithTag("TController")) tController_ = c->getComponent<TreasuresController>();
    player_ = world().findWithTag("Player");
    if (player_) playerCanvas_ = player_->getComponent<PlayerCanvas>();
    source_ = gameObject().getComponent<AudioSource>();
    if (auto* picture = gameObject().getComponentInChildren<SpriteRenderer>()) sprite_ = picture->sprite;
    invokeRepeating("RandomMove", kFirstMove, kMovePeriod);
}

void Treasure::update() {
    if (!player_) return;
    const Vec3 p = gameObject().position();
    const Vec3 at = player_->position();
    // Until it is taken the treasure keeps its own z; afterwards it is drawn to z 0. The offset is
    // 0, 0 until the first RandomMove.
    const Vec3 target = collected_ ? Vec3{at.x + distanceX_, at.y + distanceY_, 0} : Vec3{at.x, at.y + kHoverHeight, p.z};
    // Covers a share of the remaining way each frame: with speed 1 and a frame of 0.02 s, 2
    // percent of it. The clamp keeps a long frame from carrying the treasure past its target.
    const float t = std::clamp(speed * world().deltaTime(), 0.0f, 1.0f);
    gameObject().setPosition(p + (target - p) * t);
}

void Treasure::RandomMove() {
    distanceX_ = world().random().range(-kDrift, kDrift);
    distanceY_ = world().random().range(-kDrift, kDrift);
}

void Treasure::Collect() {
    // The animation that takes the treasure may pass its event again (a loop, a replay).
    if (collected_) return;
    if (source_) source_->play();
    collected_ = true;
    if (!playerCanvas_) return;
    PlayerCanvas& canvas = *playerCanvas_;
    // Raised before fillSlot and OpenEntrance, which both read the new value. It doubles as the
    // slot's index: 2 stands for the third treasure.
    ++canvas.collectedTreasures;
    fillSlot(canvas);
    if (!tController_) return;
    if (canvas.collectedTreasures >= 0) tController_->OpenEntrance(canvas.collectedTreasures);
    tController_->SpawnMummy();
}

void Treasure::fillSlot(PlayerCanvas& canvas) const {
    const int index = canvas.collectedTreasures;
    if (index < 0 || index >= static_cast<int>(canvas.treasuresImg.size()) || !canvas.treasuresImg[static_cast<std::size_t>(index)]) {
        // Only the picture is lost here: the treasure stays counted, and Collect goes on to the
        // exit and the mummy.
        logError("Treasure \"" + gameObject().path() + "\": PlayerCanvas.treasuresImg has no slot " +
                 std::to_string(index) + " to show it in");
        return;
    }
    GameObject& slot = *canvas.treasuresImg[static_cast<std::size_t>(index)];
    slot.setActive(true);
    if (GameObject* first = slot.child(0))
        if (auto* image = first->getComponent<ui::Image>()) image->sprite = sprite_;
}

}  // namespace tl
