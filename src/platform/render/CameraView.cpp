/*
 * Copies one camera's placement and scale into plain values, so mapping and culling need not ask
 * the camera again.
 */
#include "platform/render/CameraView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace tl {

CameraView CameraView::of(const Camera& c) {
    CameraView v;
    v.rect = c.pixelRect();
    v.eye = c.gameObject().position().xy();
    v.rotation = c.gameObject().rotation();
    // A rectangle 720 pixels high at size 5 shows 10 units, so 72 pixels per unit.
    v.unitPixels = c.orthographicSize > 0 ? v.rect.h / (2 * c.orthographicSize) : 1.0f;
    v.cullingMask = c.cullingMask;
    // The box round the (possibly rotated) view rectangle.
    const Vec2 half = c.halfExtents();
    const float cs = std::fabs(std::cos(degToRad(v.rotation))), sn = std::fabs(std::sin(degToRad(v.rotation)));
    // Half extents of 8 x 5 turned by 90 degrees give a box of about 5 x 8, so culling stays
    // correct for a rotated view.
    const Vec2 box{half.x * cs + half.y * sn, half.x * sn + half.y * cs};
    v.worldMin = v.eye - box;
    v.worldMax = v.eye + box;
    return v;
}

Vec2 CameraView::toPixel(Vec2 world) const {
    const Vec2 d = rotate(world - eye, -rotation);
    return {rect.x + rect.w / 2 + d.x * unitPixels, rect.y + rect.h / 2 - d.y * unitPixels};
}

}  // namespace tl
