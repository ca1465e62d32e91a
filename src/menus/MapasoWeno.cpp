#include "menus/MapasoWeno.h"

#include "platform/core/World.h"
#include "platform/render/TrailRenderer.h"
#include "player/PlayerMovement.h"

namespace tl {

void MapasoWeno::describe(TypeBuilder<MapasoWeno>& t) {
    t.field("Maincamera", &MapasoWeno::Maincamera)
        .field("mapCamera", &MapasoWeno::mapCamera)
        .field("fondoMapa", &MapasoWeno::fondoMapa)
        .field("blockTouch", &MapasoWeno::blockTouch)
        .field("distX", &MapasoWeno::distX)
        .field("distY", &MapasoWeno::distY)
        .field("sizeTrail", &MapasoWeno::sizeTrail);
    t.op("Mapeado", &MapasoWeno::Mapeado);
}

namespace {

GameObject* firstChild(GameObject* o) { return o && !o->children().empty() ? o->children().front().get() : nullptr; }

}  // namespace

void MapasoWeno::start() {
    mapaActivo_ = false;
    if (blockTouch) blockTouch->setActive(false);
    player_ = Ref<GameObject>(world().findWithTag("Player"));
    joystick_ = Ref<GameObject>(world().findWithTag("joysticky"));
    joysexterior_ = Ref<GameObject>(firstChild(joystick_.get()));
    joysinterior_ = Ref<GameObject>(firstChild(joysexterior_.get()));
    Maincamera = Ref<GameObject>(world().findWithTag("MainCamera"));
    if (!player_) return;
    const Vec3 p = player_->position();
    gameObject().setPosition({p.x + kMapOffset, p.y, p.z});
    if (mapCamera && Maincamera) {
        const Vec3 c = Maincamera->position();
        mapCamera->setPosition({c.x + kMapOffset + distX, c.y + distY, c.z});
    }
    if (fondoMapa && mapCamera) {
        const Vec3 m = mapCamera->position();
        fondoMapa->setPosition({m.x, m.y - 1.2f, gameObject().position().z + 1});
    }
    if (auto* trail = gameObject().getComponent<TrailRenderer>()) {
        trail->widthMultiplier = sizeTrail;
        trail->setEnabled(true);
    }
}

void MapasoWeno::update() {
    if (!player_) return;
    const Vec3 p = player_->position();
    gameObject().setPosition({p.x + kMapOffset, p.y, 0});
}

void MapasoWeno::Mapeado() {
    auto* movement = player_ ? player_->getComponent<PlayerMovement>() : nullptr;
    if (mapaActivo_) {
        if (movement) movement->joystick = true;
        if (Maincamera) Maincamera->setActive(true);
        if (mapCamera) mapCamera->setActive(false);
        if (blockTouch) blockTouch->setActive(false);
        mapaActivo_ = false;
        return;
    }
    if (joysinterior_ && joysexterior_) joysinterior_->setPosition(joysexterior_->position());
    if (movement) movement->joystick = false;
    // Off and on again: the joystick lets go of the finger that held it.
    if (joystick_) joystick_->setActive(false);
    if (blockTouch) blockTouch->setActive(true);
    if (joystick_) joystick_->setActive(true);
    if (Maincamera) Maincamera->setActive(false);
    if (mapCamera) mapCamera->setActive(true);
    mapaActivo_ = true;
}

}  // namespace tl
