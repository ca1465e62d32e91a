#pragma once
// Private to rendering: where a point light reaches past the occluders, as triangles in world
// space. The hard light is a fan round the light cut where each ray first meets an occluder's
// face (plus its face depth, so walls are lit on their faces). At each corner that throws a
// shadow edge a small fan from the corner fades the light into the shadow over the angle the
// flame covers from there, so that the edge is soft; the fan stops at whatever it meets.
#include <array>
#include <span>
#include <vector>

#include "platform/core/Math.h"

namespace tl {

/// An occluder's box in world space.
struct OccluderShape {
    std::array<Vec2, 4> corners;  // counter-clockwise
    float faceDepth = 0;
    Vec2 min, max;                // bounds

    /// The box with these corners in either winding order.
    static OccluderShape of(std::array<Vec2, 4> corners, float faceDepth);
    bool contains(Vec2 p) const;
};

/// A corner of the lit area: a world position and the share of the light that reaches it.
struct LitVertex {
    Vec2 position;
    float light = 1;
};

struct LitArea {
    std::vector<LitVertex> vertices;
    std::vector<int> indices;  // three per triangle
};

/// The area lit by a light at `at` reaching `radius` with a flame of sourceRadius. Returns
/// false (area empty) when no occluder is in reach, so that the light is drawn whole. A light
/// inside an occluder (a torch set into a wall) shines from the wall's nearest open face.
bool litArea(Vec2 at, float radius, float sourceRadius, std::span<const OccluderShape> occluders, LitArea& area);

}  // namespace tl
