/*
 * Clamps the target's projection onto each edge and keeps the best by nearer(), unless the target
 * is inside.
 */
#include "platform/nav/FarTarget.h"

#include <algorithm>

namespace tl::nav {

namespace {

DVec2 closestOnSegment(DVec2 q, DVec2 a, DVec2 b) {
    const double ex = b.x - a.x, ey = b.y - a.y, len2 = ex * ex + ey * ey;
    // An edge of no length yields its start point instead of dividing by zero.
    const double t = len2 > 0 ? std::clamp(((q.x - a.x) * ex + (q.y - a.y) * ey) / len2, 0.0, 1.0) : 0.0;
    return {a.x + ex * t, a.y + ey * t};
}

}  // namespace

bool nearer(DVec2 q, DVec2 c, DVec2 b) {
    // On one axis, q = 10, c = 3, b = 1 gives -2 * 16 = -32, so c is nearer; a tie gives false.
    return (b.x - c.x) * (2 * q.x - b.x - c.x) + (b.y - c.y) * (2 * q.y - b.y - c.y) < 0;
}

DVec2 closestOnConvex(DVec2 q, const DVec2* poly, std::size_t n) {
    // The winding is unknown, so q is inside when no edge disagrees on the side; a point on an
    // edge gives 0 and fits both.
    bool left = true, right = true;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const DVec2 a = poly[j], b = poly[i];
        const double side = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
        left = left && side >= 0;
        right = right && side <= 0;
    }
    if (left || right) return q;
    DVec2 best = closestOnSegment(q, poly[n - 1], poly[0]);
    for (std::size_t i = 1; i < n; ++i)
        if (const DVec2 c = closestOnSegment(q, poly[i - 1], poly[i]); nearer(q, c, best)) best = c;
    return best;
}

}  // namespace tl::nav
