/*
 * Converts points between world, viewport and screen space for an orthographic camera, and picks
 * cameras from the world. Both screen conversions go through viewport coordinates, and the scale
 * is worked out anew from the fields and the screen size on each call, so nothing needs refreshing
 * after a change. The order made by active() also decides which camera the two lookups return.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"

namespace tl {

void Camera::describe(TypeBuilder<Camera>& t) {
    t.field("orthographicSize", &Camera::orthographicSize);
    t.field("backgroundColor", &Camera::backgroundColor);
    t.field("viewportOrigin", &Camera::viewportOrigin);
    t.field("viewportSize", &Camera::viewportSize);
    t.field("depth", &Camera::depth);
    t.field("cullingMask", &Camera::cullingMask);
    t.field("lit", &Camera::lit);
    t.field("postProcessing", &Camera::postProcessing);
}

PixelSize Camera::screenSize() const {
    if (auto* rs = world().findSystem<RenderSystem>()) return rs->screenSize();
    return {1280, 720};
}

Rect Camera::pixelRect() const {
    const PixelSize s = screenSize();
    // On a 1280 x 720 screen, origin (0.75, 0.75) with size (0.25, 0.25) gives x 960, y (1 - 0.75
    // - 0.25) * 720 = 0, width 320 and height 180: the top right corner.
    const float w = static_cast<float>(s.w), h = static_cast<float>(s.h);
    // Viewport y runs up from the bottom; pixels run down from the top.
    return {viewportOrigin.x * w, (1 - viewportOrigin.y - viewportSize.y) * h, viewportSize.x * w, viewportSize.y * h};
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    // A rectangle without height counts as square, which avoids dividing by zero.
    return r.h > 0 ? r.w / r.h : 1.0f;
}

Vec2 Camera::halfExtents() const { return {orthographicSize * aspect(), orthographicSize}; }

Vec3 Camera::worldToViewportPoint(Vec3 p) const {
    const Vec3 eye = gameObject().position();
    // Turning by the negative rotation brings the offset into the camera's own axes;
    // viewportToWorldPoint turns it back.
    const Vec2 d = rotate(p.xy() - eye.xy(), -gameObject().rotation());
    const Vec2 half = halfExtents();
    return {0.5f + d.x / (2 * half.x), 0.5f + d.y / (2 * half.y), p.z - eye.z};
}

Vec3 Camera::viewportToWorldPoint(Vec3 v) const {
    const Vec3 eye = gameObject().position();
    const Vec2 half = halfExtents();
    const Vec2 d = rotate({(v.x - 0.5f) * 2 * half.x, (v.y - 0.5f) * 2 * half.y}, gameObject().rotation());
    return {eye.x + d.x, eye.y + d.y, eye.z + v.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 p) const {
    const Vec3 v = worldToViewportPoint(p);
    const Rect r = pixelRect();
    return {r.x + v.x * r.w, r.y + (1 - v.y) * r.h, v.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 s) const {
    const Rect r = pixelRect();
    // An empty rectangle maps to the middle of the view on that axis instead of dividing by zero.
    const float vx = r.w > 0 ? (s.x - r.x) / r.w : 0.5f;
    const float vy = r.h > 0 ? 1 - (s.y - r.y) / r.h : 0.5f;
    return viewportToWorldPoint({vx, vy, s.z});
}

bool Camera::containsScreenPoint(Vec2 s) const {
    const Rect r = pixelRect();
    // The left and top edges count as inside, the right and bottom as outside, so a point on the
    // border between two adjoining views belongs to one of them.
    return s.x >= r.x && s.y >= r.y && s.x < r.x + r.w && s.y < r.y + r.h;
}

std::vector<Camera*> Camera::active(World& world) {
    std::vector<Camera*> cams;
    for (Camera* c : world.findObjectsOfType<Camera>())
        if (c->isActiveAndEnabled()) cams.push_back(c);
    // Stable, so cameras of equal depth keep the order in which the world listed them.
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return cams;
}

Camera* Camera::atScreenPoint(World& world, Vec2 screen) {
    auto cams = active(world);
    // Walks backwards because the camera drawn last lies on top.
    for (auto it = cams.rbegin(); it != cams.rend(); ++it)
        if ((*it)->containsScreenPoint(screen)) return *it;
    return nullptr;
}

Camera* Camera::main(World& world) {
    auto cams = active(world);
    // With several tagged cameras, the one with the lowest depth wins.
    for (Camera* c : cams)
        if (c->gameObject().tag() == "MainCamera") return c;
    return cams.empty() ? nullptr : cams.front();
}

}  // namespace tl
