/*
 * Places and switches a level's map view. start() resolves the scene objects by tag and name and
 * gives them their first positions, update() moves the marker along with the player, and Mapeado()
 * swaps the two cameras. All three share fitToDrawing(), which update() repeats only while
 * mapaActivo_ is set. The fit reads the laid-out rectangles of the blocker's controls through
 * controlsTop(), so the blocker has to be active and laid out before its controls count.
 */
#include "menus/MapasoWeno.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TileMapRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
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

// Gives null for a null or childless object, so start() can step down twice from the joystick
// without a check in between.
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
    drawing_ = Ref<GameObject>(world().find(kDrawingName));
    // Every position below is derived from the player, so without one nothing is placed or fitted.
    if (!player_) return;
    const Vec3 p = player_->position();
    gameObject().setPosition({p.x + kMapOffset, p.y, p.z});
    if (mapCamera && Maincamera) {
        const Vec3 c = Maincamera->position();
        // With the main camera at x = 10 and distX = 3 the map camera goes to x = 213. This
        // placement stands when the fit below returns false.
        mapCamera->setPosition({c.x + kMapOffset + distX, c.y + distY, c.z});
    }
    if (fondoMapa && mapCamera) {
        const Vec3 m = mapCamera->position();
        // One unit beyond the marker in z. A later fit replaces x and y but keeps this z.
        fondoMapa->setPosition({m.x, m.y - 1.2f, gameObject().position().z + 1});
    }
    fitToDrawing();
    if (auto* trail = gameObject().getComponent<TrailRenderer>()) {
        trail->widthMultiplier = sizeTrail;
        trail->setEnabled(true);
    }
}

void MapasoWeno::update() {
    // Runs before the player check, so the map still follows a resized screen when there is no
    // player.
    if (mapaActivo_) fitToDrawing();
    if (!player_) return;
    const Vec3 p = player_->position();
    gameObject().setPosition({p.x + kMapOffset, p.y, 0});
}

// Takes the highest top edge among the blocker's active direct children: tops at 90 and 140 pixels
// give 140. Deeper descendants are not looked at.
float MapasoWeno::controlsTop() {
    if (!blockTouch || !blockTouch->activeInHierarchy()) return 0;
    float top = 0;
    for (const auto& child : blockTouch->children()) {
        auto* rect = child->getComponent<ui::RectTransform>();
        if (rect && child->activeInHierarchy()) top = std::max(top, rect->rect().max.y);
    }
    return top;
}

// Works out one scale in pixels per world unit, sets the camera's size from it, then moves the
// camera and stretches the background. Both false returns come before the first change, so a
// failed fit leaves the view as it was.
bool MapasoWeno::fitToDrawing() {
    auto* tiles = drawing_ ? drawing_->getComponent<TileMapRenderer>() : nullptr;
    auto* camera = mapCamera ? mapCamera->getComponent<Camera>() : nullptr;
    if (!tiles || tiles->rows() == 0 || !camera) return false;
    // The drawing with the background's frame around it, in world units.
    const Vec2 pad = tiles->cellSize * kFrameCells;
    const Vec2 cells{static_cast<float>(tiles->columns), static_cast<float>(tiles->rows())};
    const Vec2 size{cells.x * tiles->cellSize.x + 2 * pad.x, cells.y * tiles->cellSize.y + 2 * pad.y};
    // The drawing's position is taken as its low corner. For 20 cells of size 1 at x = 200 the
    // framed width is 21.5, and 200 - 0.75 + 10.75 = 210 is the middle.
    const Vec2 centre = drawing_->position().xy() - pad + size * 0.5f;

    // The free part of the view in screen pixels (y down): above the map view's controls.
    const Rect view = camera->pixelRect();
    // controlsTop() counts up from the bottom while the view counts down from the top: a 720 pixel
    // screen with controls up to 100 leaves 620.
    const float screenBottom = static_cast<float>(camera->screenSize().h) - controlsTop();
    const float left = view.x + kScreenMargin, right = view.x + view.w - kScreenMargin;
    const float top = view.y + kScreenMargin, bottom = std::min(view.y + view.h, screenBottom) - kScreenMargin;
    if (right <= left || bottom <= top || view.h <= 0) return false;
    // The smaller ratio wins, so the tighter direction fits exactly and the other has room to
    // spare.
    const float pixelsPerUnit = std::min((right - left) / size.x, (bottom - top) / size.y);
    // The orthographic size is half the visible height in world units: 720 pixels at 20 per unit
    // give 18.
    camera->orthographicSize = view.h / (2 * pixelsPerUnit);

    // The camera sits so that the drawing's centre falls on the free part's centre.
    const float shiftX = ((left + right) / 2 - (view.x + view.w / 2)) / pixelsPerUnit;
    const float shiftY = ((top + bottom) / 2 - (view.y + view.h / 2)) / pixelsPerUnit;
    const Vec3 was = mapCamera->position();
    // Screen y grows downwards and world y upwards, hence the opposite signs. A free part centred
    // 50 pixels above the view's centre at 20 pixels per unit gives shiftY = -2.5, so the camera
    // drops 2.5 units and the drawing appears higher.
    const Vec3 at{centre.x - shiftX, centre.y + shiftY, was.z};
    if (Maincamera) {
        const Vec3 c = Maincamera->position();
        distX = at.x - (c.x + kMapOffset);
        distY = at.y - c.y;
    }
    mapCamera->setPosition(at);

    if (fondoMapa) {
        fondoMapa->setPosition({centre.x, centre.y, fondoMapa->position().z});
        auto* back = fondoMapa->getComponent<SpriteRenderer>();
        // A background without a sprite counts as one unit square; a sprite with a zero side keeps
        // its old scale, which avoids a division by zero.
        const Vec2 unit = back && back->sprite ? back->sprite->size() : Vec2{1, 1};
        Vec3& scale = fondoMapa->transform().scale;
        if (unit.x > 0 && unit.y > 0) scale = {size.x / unit.x, size.y / unit.y, scale.z};
    }
    return true;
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
    // Puts the inner part back on the outer one's centre, so the joystick does not stay drawn as
    // pushed.
    if (joysinterior_ && joysexterior_) joysinterior_->setPosition(joysexterior_->position());
    if (movement) movement->joystick = false;
    // Off and on again: the joystick lets go of the finger that held it.
    if (joystick_) joystick_->setActive(false);
    if (blockTouch) blockTouch->setActive(true);
    if (joystick_) joystick_->setActive(true);
    // The blocker's controls have only just become active; the fit needs their rectangles now, not
    // after the next regular layout.
    if (auto* ui = world().findSystem<ui::UiSystem>()) ui->layoutNow();
    fitToDrawing();
    if (Maincamera) Maincamera->setActive(false);
    if (mapCamera) mapCamera->setActive(true);
    mapaActivo_ = true;
}

}  // namespace tl
