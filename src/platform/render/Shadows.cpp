#include "platform/render/Shadows.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tl {

namespace {

constexpr float kNoHit = std::numeric_limits<float>::infinity();
/// Rays go this far (radians) either side of every corner, to see past it and onto it.
constexpr float kBeside = 1e-4f;
/// Evenly spread rays besides, so that the light's reach into a long face follows its depth.
constexpr int kEvenRays = 48;
/// A ray beside a corner that goes this much further (world units) than its twin passed it.
constexpr float kPassed = 0.05f;
/// Triangles of a soft shadow edge.
constexpr int kSoftSteps = 4;

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
Vec2 direction(float angle) { return {std::cos(angle), std::sin(angle)}; }

struct Edge {
    Vec2 a, b;
    const OccluderShape* shape;
    bool facesLight;
};

/// Distance along the ray from o in the unit direction d to the segment ab, or kNoHit.
float hitDistance(Vec2 o, Vec2 d, Vec2 a, Vec2 b) {
    const Vec2 along = b - a;
    const float den = cross(d, along);
    if (std::fabs(den) < 1e-9f) return kNoHit;
    const Vec2 w = a - o;
    const float t = cross(w, along) / den, u = cross(w, d) / den;
    return t >= 0 && u >= -1e-5f && u <= 1 + 1e-5f ? t : kNoHit;
}

/// Distance from o (inside the square) along d to the edge of the square round centre that
/// reaches `radius` each way: the light texture's extent.
float toSquare(Vec2 o, Vec2 d, Vec2 centre, float radius) {
    auto axis = [radius](float from, float dir, float mid) {
        if (std::fabs(dir) < 1e-9f) return kNoHit;
        return ((dir > 0 ? mid + radius : mid - radius) - from) / dir;
    };
    return std::min(axis(o.x, d.x, centre.x), axis(o.y, d.y, centre.y));
}

/// A ray of light: it reaches `face` with its share, then fades to nothing at `end` inside
/// the occluders it met (end is face when it met none).
struct Beam {
    Vec2 face, end;
    float share;
    float hit;  // distance to face
    bool blocked;
};

/// The occluders in a light's reach, as the rays meet them.
struct Reach {
    std::vector<const OccluderShape*> shapes;
    std::vector<Edge> facing, all;  // faces toward the light; every face

    /// Where a ray from o along d that is inside the occluders at distance t comes out of
    /// them, going on through touching ones; at most `limit`.
    float outOfOccluders(Vec2 o, Vec2 d, float t, float limit) const {
        while (t < limit) {
            const OccluderShape* inside = shapeAt(o + d * (t + 1e-4f));
            if (!inside) break;
            float exit = t;
            for (std::size_t i = 0; i < 4; ++i)
                if (float x = hitDistance(o, d, inside->corners[i], inside->corners[(i + 1) % 4]); x != kNoHit)
                    exit = std::max(exit, x);
            if (exit <= t) break;
            t = exit;
        }
        return std::min(t, limit);
    }
    const OccluderShape* shapeAt(Vec2 p) const {
        for (const OccluderShape* s : shapes)
            if (s->contains(p)) return s;
        return nullptr;
    }

    /// The beam from o along the unit direction d, at most `limit` long. It goes into a face
    /// toward the light by that occluder's depth, but never out of the far side of the wall:
    /// a ray that only grazes a corner must not light the shadow behind it.
    Beam beam(Vec2 o, Vec2 d, const std::vector<Edge>& edges, float limit, float share) const {
        float hit = limit;
        const Edge* met = nullptr;
        for (const Edge& e : edges) {
            const float t = hitDistance(o, d, e.a, e.b);
            if (t < hit) {
                hit = t;
                met = &e;
            }
        }
        const float end =
            met && met->facesLight ? outOfOccluders(o, d, hit, std::min(hit + met->shape->faceDepth, limit)) : hit;
        return {o + d * hit, o + d * end, share, hit, met != nullptr};
    }
};

/// Triangles from apex through each pair of neighbouring beams (the last back to the first
/// when closed). The apex takes each triangle's mean share, so that a triangle fades across.
void fan(Vec2 apex, std::span<const Beam> beams, bool closed, LitArea& area) {
    const int first = static_cast<int>(area.vertices.size()), n = static_cast<int>(beams.size());
    for (const Beam& b : beams) {
        area.vertices.push_back({b.face, b.share});
        area.vertices.push_back({b.end, b.blocked ? 0 : b.share});
    }
    for (int i = 0; i < (closed ? n : n - 1); ++i) {
        const int j = (i + 1) % n;
        const Beam& bi = beams[static_cast<std::size_t>(i)];
        const Beam& bj = beams[static_cast<std::size_t>(j)];
        const int face = first + 2 * i, end = face + 1, nextFace = first + 2 * j, nextEnd = nextFace + 1;
        area.vertices.push_back({apex, (bi.share + bj.share) / 2});
        area.indices.insert(area.indices.end(), {static_cast<int>(area.vertices.size()) - 1, face, nextFace});
        if (bi.blocked || bj.blocked)
            area.indices.insert(area.indices.end(), {face, end, nextEnd, face, nextEnd, nextFace});
    }
}

/// The light fading from the shadow edge that starts at corner into the shadow, which lies
/// on the side of angles turned by the sign of `turn` from `angle`, the edge's direction on
/// its lit side.
void softEdge(Vec2 at, float radius, float sourceRadius, Vec2 corner, float angle, float turn, const Reach& reach,
              LitArea& area) {
    const float distance = (corner - at).length();
    const float left = radius - distance;  // keeps every point inside the light's circle
    if (left <= 0 || sourceRadius <= 0) return;
    const float spread = std::min(std::atan2(sourceRadius, distance), 0.6f);
    const Vec2 from = corner + direction(angle) * 1e-3f;  // just past the corner
    std::array<Beam, kSoftSteps + 1> beams;
    for (int k = 0; k <= kSoftSteps; ++k) {
        const float t = static_cast<float>(k) / kSoftSteps;
        const Vec2 d = direction(angle + turn * spread * t);
        beams[static_cast<std::size_t>(k)] = reach.beam(from, d, reach.all, left, 1 - t);
    }
    fan(corner, beams, false, area);
}

/// Where a light inside an occluder (a torch set into a wall) shines from: just outside the
/// nearest face that opens onto free space, so that it lights the room it faces and not the
/// one behind the wall. The light itself when no occluder holds it.
Vec2 shiningPoint(Vec2 at, const std::vector<const OccluderShape*>& shapes) {
    auto free = [&shapes](Vec2 p) {
        return std::none_of(shapes.begin(), shapes.end(), [p](const OccluderShape* s) { return s->contains(p); });
    };
    if (free(at)) return at;
    Vec2 best = at;
    float nearest = kNoHit;
    for (const OccluderShape* s : shapes) {
        if (!s->contains(at)) continue;
        for (std::size_t i = 0; i < 4; ++i) {
            const Vec2 a = s->corners[i], e = s->corners[(i + 1) % 4] - a;
            const Vec2 onFace = a + e * std::clamp(dot(at - a, e) / dot(e, e), 0.0f, 1.0f);
            const Vec2 out = onFace + Vec2{e.y, -e.x}.normalized() * 1e-3f;
            const float distance = (onFace - at).length();
            if (distance < nearest && free(out)) {
                nearest = distance;
                best = out;
            }
        }
    }
    return best;
}

float wrapped(float a) { return a > kPi ? a - 2 * kPi : a <= -kPi ? a + 2 * kPi : a; }

}  // namespace

OccluderShape OccluderShape::of(std::array<Vec2, 4> corners, float faceDepth) {
    float area = 0;
    for (std::size_t i = 0; i < 4; ++i) area += cross(corners[i], corners[(i + 1) % 4]);
    if (area < 0) std::reverse(corners.begin(), corners.end());
    OccluderShape s{corners, faceDepth, corners[0], corners[0]};
    for (Vec2 c : corners) {
        s.min = {std::min(s.min.x, c.x), std::min(s.min.y, c.y)};
        s.max = {std::max(s.max.x, c.x), std::max(s.max.y, c.y)};
    }
    return s;
}

bool OccluderShape::contains(Vec2 p) const {
    for (std::size_t i = 0; i < 4; ++i)
        if (cross(corners[(i + 1) % 4] - corners[i], p - corners[i]) < 0) return false;
    return true;
}

bool litArea(Vec2 at, float radius, float sourceRadius, std::span<const OccluderShape> occluders, LitArea& area) {
    area.vertices.clear();
    area.indices.clear();
    Reach reach;
    for (const OccluderShape& o : occluders)
        if (o.max.x >= at.x - radius && o.min.x <= at.x + radius && o.max.y >= at.y - radius &&
            o.min.y <= at.y + radius)
            reach.shapes.push_back(&o);
    const Vec2 from = shiningPoint(at, reach.shapes);
    for (const OccluderShape* o : reach.shapes) {
        if (o->contains(from)) continue;  // buried in the wall: it would stop everything
        for (std::size_t i = 0; i < 4; ++i) {
            const Vec2 a = o->corners[i], b = o->corners[(i + 1) % 4];
            const Vec2 outward{(b - a).y, -(b - a).x};
            const Edge e{a, b, o, dot(outward, from - a) > 0};
            reach.all.push_back(e);
            if (e.facesLight) reach.facing.push_back(e);
        }
    }
    if (reach.facing.empty()) return false;

    // Rays just beside every corner a face toward the light ends in, and evenly round (which
    // takes in the square's corners).
    std::vector<float> angles;
    angles.reserve(reach.facing.size() * 4 + kEvenRays);
    for (const Edge& e : reach.facing)
        for (Vec2 p : {e.a, e.b}) {
            const float a = std::atan2(p.y - from.y, p.x - from.x);
            angles.push_back(wrapped(a - kBeside));
            angles.push_back(wrapped(a + kBeside));
        }
    for (int i = 0; i < kEvenRays; ++i)
        angles.push_back(wrapped(kPi / 4 + 2 * kPi * static_cast<float>(i) / kEvenRays));
    std::sort(angles.begin(), angles.end());
    const auto same = [](float a, float b) { return b - a < 1e-7f; };
    angles.erase(std::unique(angles.begin(), angles.end(), same), angles.end());

    std::vector<Beam> beams;
    beams.reserve(angles.size());
    for (float a : angles) {
        const Vec2 d = direction(a);
        beams.push_back(reach.beam(from, d, reach.facing, toSquare(from, d, at, radius), 1));
    }
    fan(from, beams, true, area);

    // A corner throws a shadow edge where one ray beside it stops on it and its twin goes on.
    const std::size_t n = beams.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        const float gap = angles[j] - angles[i] + (j == 0 ? 2 * kPi : 0);
        if (gap > 3 * kBeside) continue;
        const bool iNear = beams[i].hit < beams[j].hit;
        const Beam& nearBeam = beams[iNear ? i : j];
        const Beam& farBeam = beams[iNear ? j : i];
        if (!nearBeam.blocked || farBeam.hit - nearBeam.hit < kPassed) continue;
        softEdge(at, radius, sourceRadius, nearBeam.face, angles[iNear ? j : i], iNear ? -1.0f : 1.0f, reach, area);
    }
    return true;
}

}  // namespace tl
