/*
 * Marks as unwalkable the heightfield columns that lie too near an obstacle. For each obstacle
 * keepOffObstacles builds a Shape, which checks the input and precomputes bounds and edge axes.
 * The bounds, widened by the radius, give a voxel range, and Shape then measures the exact
 * distance to each voxel's square in it. Only chf.areas is written, so overlapping obstacles may
 * mark the same span twice without harm. The y of a Vec2 runs along the heightfield's z.
 */
#include "platform/nav/ObstacleCarving.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tl::nav {

namespace {

float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

float pointToBox(Vec2 p, Vec2 lo, Vec2 hi) {
    // At most one outer term per axis is positive: for a box from 0 to 1 and p.x = 3 they are -3
    // and 2, so dx is 2. A point inside gives 0 on both axes.
    const float dx = std::max({lo.x - p.x, 0.0f, p.x - hi.x}), dy = std::max({lo.y - p.y, 0.0f, p.y - hi.y});
    return std::hypot(dx, dy);
}

float pointToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = dot(ab, ab);
    // Two equal neighbouring points make an edge of no length; t = 0 then measures to a instead of
    // dividing by zero.
    const float t = len2 > 0 ? std::clamp(dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * t)).length();
}

// An obstacle ready for many distance tests: its bounds and, for an outline, each edge's
// normal with the outline's extent along it.
class Shape {
public:
    explicit Shape(const NavObstacle& o) : o_(o) {
        if (o.outline.empty()) {
            ok_ = finite(o.centre) && std::isfinite(o.radius) && o.radius > 0;
            lo_ = o.centre - Vec2{o.radius, o.radius};
            hi_ = o.centre + Vec2{o.radius, o.radius};
            return;
        }
        ok_ = o.outline.size() >= 3 && std::all_of(o.outline.begin(), o.outline.end(), finite);
        if (!ok_) return;
        lo_ = hi_ = o.outline.front();
        for (Vec2 p : o.outline) {
            lo_ = {std::min(lo_.x, p.x), std::min(lo_.y, p.y)};
            hi_ = {std::max(hi_.x, p.x), std::max(hi_.y, p.y)};
        }
        for (std::size_t i = 0; i < o.outline.size(); ++i) {
            const Vec2 edge = o.outline[(i + 1) % o.outline.size()] - o.outline[i];
            // Left unnormalised: overlaps scales the box's half extent by the same normal, so both
            // sides of its comparison share the scale.
            const Vec2 n{-edge.y, edge.x};
            float a = std::numeric_limits<float>::max(), b = -a;
            for (Vec2 p : o.outline) {
                a = std::min(a, dot(p, n));
                b = std::max(b, dot(p, n));
            }
            axes_.push_back({n, a, b});
        }
    }

    bool ok() const { return ok_; }
    Vec2 lo() const { return lo_; }
    Vec2 hi() const { return hi_; }

    /// From the box [lo, hi]; 0 where they overlap.
    float distance(Vec2 lo, Vec2 hi) const {
        if (o_.outline.empty()) return std::max(0.0f, pointToBox(o_.centre, lo, hi) - o_.radius);
        if (overlaps(lo, hi)) return 0;
        // Apart, two convex shapes are nearest at a corner of one of them.
        float best = std::numeric_limits<float>::max();
        for (Vec2 p : o_.outline) best = std::min(best, pointToBox(p, lo, hi));
        const std::size_t n = o_.outline.size();
        for (Vec2 c : {lo, Vec2{hi.x, lo.y}, hi, Vec2{lo.x, hi.y}})
            for (std::size_t i = 0; i < n; ++i) best = std::min(best, pointToSegment(c, o_.outline[i], o_.outline[(i + 1) % n]));
        return best;
    }

private:
    struct Axis {
        Vec2 normal;
        float min, max;
    };

    // Separating axes: the box's own two, then the outline's edge normals.
    bool overlaps(Vec2 lo, Vec2 hi) const {
        if (hi_.x < lo.x || lo_.x > hi.x || hi_.y < lo.y || lo_.y > hi.y) return false;
        const Vec2 centre = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
        for (const Axis& a : axes_) {
            const float c = dot(centre, a.normal), r = std::abs(a.normal.x) * half.x + std::abs(a.normal.y) * half.y;
            // For the triangle (0,0), (2,0), (0,2) the slanted edge has normal (-2,-2) and extent
            // -4 to 0. A box from (1.5,1.5) to (2.5,2.5) passes the bounds test, but here c = -8
            // and r = 2, and -6 < -4 proves a gap.
            if (c + r < a.min || c - r > a.max) return false;
        }
        return true;
    }

    // Held by reference, so the obstacle must outlive the Shape.
    const NavObstacle& o_;
    bool ok_ = false;
    Vec2 lo_, hi_;
    std::vector<Axis> axes_;
};

// The voxel range [first, last) along one axis that a world interval touches, within [0, count).
void voxelRange(float from, float to, float origin, float voxel, int count, int& first, int& last) {
    const float n = static_cast<float>(count);
    // Clamped while still float, since casting a value beyond int's range is undefined. With
    // origin 0 and voxel 0.5, the interval 0.7 to 1.6 gives first 1 and last 4; one wholly off the
    // grid gives first == last, an empty loop.
    first = static_cast<int>(std::clamp(std::floor((from - origin) / voxel), 0.0f, n));
    last = static_cast<int>(std::clamp(std::ceil((to - origin) / voxel), 0.0f, n));
}

}  // namespace

void keepOffObstacles(rcCompactHeightfield& chf, Vec2 origin, float voxel, float radius,
                      const std::vector<NavObstacle>& obstacles) {
    // A voxel exactly the radius away stays, as beside a wall; rounding must not take it.
    const float keep = radius - 1e-3f * voxel;
    const Vec2 reach{radius, radius};
    for (const NavObstacle& o : obstacles) {
        const Shape shape(o);
        // Must come before the bounds are used: a rejected outline leaves them unset.
        if (!shape.ok()) continue;
        int x0, x1, z0, z1;
        voxelRange(shape.lo().x - reach.x, shape.hi().x + reach.x, origin.x, voxel, chf.width, x0, x1);
        voxelRange(shape.lo().y - reach.y, shape.hi().y + reach.y, origin.y, voxel, chf.height, z0, z1);
        for (int vz = z0; vz < z1; ++vz)
            for (int vx = x0; vx < x1; ++vx) {
                const rcCompactCell& cell = chf.cells[vx + vz * chf.width];
                if (cell.count == 0) continue;  // no floor here
                const Vec2 lo = origin + Vec2{static_cast<float>(vx), static_cast<float>(vz)} * voxel;
                const float d = shape.distance(lo, lo + Vec2{voxel, voxel});
                // With a radius of 0, keep falls just below 0 and an overlapped voxel's d = 0
                // would pass the second test; d > 0 still takes it out.
                if (d > 0 && d >= keep) continue;
                // Nulls every span of the column, whatever its height.
                for (unsigned i = cell.index, n = cell.index + cell.count; i < n; ++i) chf.areas[i] = RC_NULL_AREA;
            }
    }
}

}  // namespace tl::nav
