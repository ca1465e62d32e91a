/*
 * Records where the object has been, oldest point first, for the trail drawing to read. Expired
 * points leave at the front and new ones join at the back, so the game time passed in must not run
 * backwards.
 */
#include "platform/render/TrailRenderer.h"

#include "platform/core/GameObject.h"

namespace tl {

void TrailRenderer::describe(TypeBuilder<TrailRenderer>& t) {
    t.field("time", &TrailRenderer::time);
    t.field("width", &TrailRenderer::width);
    t.field("widthMultiplier", &TrailRenderer::widthMultiplier);
    t.field("color", &TrailRenderer::color);
    t.field("endColor", &TrailRenderer::endColor);
    t.field("minVertexDistance", &TrailRenderer::minVertexDistance);
    t.field("emitting", &TrailRenderer::emitting);
    t.field("sortingOrder", &TrailRenderer::sortingOrder);
    t.field("emissive", &TrailRenderer::emissive);
    t.op("Clear", &TrailRenderer::Clear);
}

void TrailRenderer::Clear() { points_.clear(); }

void TrailRenderer::advance(double now) {
    while (!points_.empty() && now - points_.front().born > static_cast<double>(time)) points_.pop_front();
    // Old points are dropped before this return, so a trail that stops emitting still runs out.
    if (!emitting) return;
    const Vec2 here = gameObject().position().xy();
    // Measuring from the last recorded point, not the last frame, lets slow movement add up until
    // it reaches the distance.
    if (points_.empty() || (here - points_.back().position).length() >= minVertexDistance)
        points_.push_back({here, now});
}

}  // namespace tl
