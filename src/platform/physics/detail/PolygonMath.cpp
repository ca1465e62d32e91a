/*
 * Plane geometry that rests on one test, the sign of the turn at a corner: crossings, convexity
 * and ear clipping are decided by it. Nothing is stored between calls. isConvex() and
 * triangulate() expect a counter-clockwise outline that does not cross itself, so callers run
 * findCrossing() and signedArea() first.
 */
#include "platform/physics/detail/PolygonMath.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tl::detail {

namespace {

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
// Positive for a left turn: (0,0), (1,0), (1,1) gives 1. Zero means the points are collinear.
float turn(Vec2 a, Vec2 b, Vec2 c) { return cross(b - a, c - b); }

// Only a bounding box test, so it is right only for a p already known to lie on the line through a
// and b.
bool onSegment(Vec2 p, Vec2 a, Vec2 b) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

int side(float v) { return (v > 0) - (v < 0); }

bool segmentsMeet(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    const int d1 = side(turn(a, b, c)), d2 = side(turn(a, b, d));
    const int d3 = side(turn(c, d, a)), d4 = side(turn(c, d, b));
    // A proper crossing: each segment's ends lie strictly on opposite sides of the other.
    if (d1 != d2 && d3 != d4 && d1 && d2 && d3 && d4) return true;
    // Touching ends and collinear overlaps count as meeting too.
    return (!d1 && onSegment(c, a, b)) || (!d2 && onSegment(d, a, b)) || (!d3 && onSegment(a, c, d)) ||
           (!d4 && onSegment(b, c, d));
}

// p strictly inside or on the edge of the counter-clockwise triangle abc.
bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return turn(a, b, p) >= 0 && turn(b, c, p) >= 0 && turn(c, a, p) >= 0;
}

}  // namespace

float signedArea(const std::vector<Vec2>& outline) {
    float twice = 0;
    for (std::size_t i = 0, n = outline.size(); i < n; ++i) twice += cross(outline[i], outline[(i + 1) % n]);
    return twice / 2;
}

bool isConvex(const std::vector<Vec2>& o) {
    // Checks turns only; a star that winds round twice would pass as well, hence the need for an
    // outline without crossings.
    for (std::size_t i = 0, n = o.size(); i < n; ++i)
        if (turn(o[i], o[(i + 1) % n], o[(i + 2) % n]) < 0) return false;
    return true;
}

bool findCrossing(const std::vector<Vec2>& o, int& edgeA, int& edgeB) {
    const int n = static_cast<int>(o.size());
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) {
            // Neighbouring edges share a point and would always meet. The last edge is also a
            // neighbour of the first.
            const bool neighbours = j == i + 1 || (i == 0 && j == n - 1);
            if (neighbours) continue;
            if (segmentsMeet(o[i], o[(i + 1) % n], o[j], o[(j + 1) % n])) {
                edgeA = i;
                edgeB = j;
                return true;
            }
        }
    return false;
}

std::vector<Triangle> triangulate(const std::vector<Vec2>& outline) {
    std::vector<Triangle> out;
    std::vector<Vec2> ring = outline;
    // Each pass clips one ear; a simple polygon always has one, so the guard only stops a
    // degenerate leftover (all points on a line).
    for (std::size_t guard = 0; ring.size() > 3 && guard < outline.size() * outline.size(); ++guard) {
        const std::size_t n = ring.size();
        bool clipped = false;
        for (std::size_t i = 0; i < n && !clipped; ++i) {
            const Vec2 a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
            const float t = turn(a, b, c);
            if (t < 0) continue;  // a reflex corner is no ear
            bool empty = true;
            for (std::size_t k = 0; k < n && empty; ++k) {
                if (k == i || k == (i + 1) % n || k == (i + n - 1) % n) continue;
                // Compared by value, so a repeated point does not block the ear it touches.
                if (ring[k] != a && ring[k] != b && ring[k] != c && inTriangle(ring[k], a, b, c)) empty = false;
            }
            // A corner with t == 0 is removed even when points lie on it, since it yields no
            // triangle.
            if (!empty && t > 0) continue;
            if (t > 0) out.push_back({a, b, c});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (!clipped) break;
    }
    if (ring.size() == 3 && turn(ring[0], ring[1], ring[2]) > 0) out.push_back({ring[0], ring[1], ring[2]});
    return out;
}

}  // namespace tl::detail
