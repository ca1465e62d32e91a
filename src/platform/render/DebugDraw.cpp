/*
 * Queues debug outlines as polylines until collect() hands them over. Providers are called from
 * there and add their shapes through the same drawing methods, behind any already queued.
 */
#include "platform/render/DebugDraw.h"

#include <algorithm>

namespace tl {

void DebugDraw::line(Vec2 a, Vec2 b, Color c) {
    if (enabled_) queued_.push_back({{a, b}, c, false});
}

void DebugDraw::circle(Vec2 centre, float radius, Color c) {
    if (!enabled_) return;
    constexpr int kSegments = 24;
    Shape s{{}, c, true};
    for (int i = 0; i < kSegments; ++i)
        s.points.push_back(centre + rotate({radius, 0}, 360.0f * static_cast<float>(i) / kSegments));
    queued_.push_back(std::move(s));
}

void DebugDraw::polygon(std::span<const Vec2> points, Color c) {
    if (enabled_) queued_.push_back({{points.begin(), points.end()}, c, true});
}

void DebugDraw::rect(Vec2 min, Vec2 max, Color c) {
    const Vec2 corners[] = {min, {max.x, min.y}, max, {min.x, max.y}};
    polygon(corners, c);
}

int DebugDraw::addProvider(Provider p) {
    // Ids count up and are not handed out again, so removing an id a second time does nothing.
    providers_.push_back({nextId_, std::move(p)});
    return nextId_++;
}

void DebugDraw::removeProvider(int id) {
    std::erase_if(providers_, [id](const Entry& e) { return e.id == id; });
}

std::vector<DebugDraw::Shape> DebugDraw::collect() {
    if (enabled_) {
        // Since the loop runs over the copy, a provider removed by an earlier one is still called
        // this time.
        const auto providers = providers_;  // a provider may remove itself
        for (const Entry& e : providers) e.fn(*this);
    }
    std::vector<Shape> out;
    // The swap empties the queue; shapes queued before drawing was disabled still come out here.
    out.swap(queued_);
    return out;
}

}  // namespace tl
