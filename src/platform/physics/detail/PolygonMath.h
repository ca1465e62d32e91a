#pragma once
// Plane geometry for collider outlines: area, convexity, crossings and triangulation.
// Private to the module; no Box2D here.
#include <array>
#include <vector>

#include "platform/core/Math.h"

namespace tl::detail {

using Triangle = std::array<Vec2, 3>;

/// The signed area; positive for a counter-clockwise outline.
float signedArea(const std::vector<Vec2>& outline);
/// Convex (collinear points allowed) for a counter-clockwise outline.
bool isConvex(const std::vector<Vec2>& ccwOutline);
/// Indices of two edges that cross (edge i joins point i and i+1), or false when none do.
bool findCrossing(const std::vector<Vec2>& outline, int& edgeA, int& edgeB);
/// Ear clipping of a simple counter-clockwise outline; triangles with no area are left out.
std::vector<Triangle> triangulate(const std::vector<Vec2>& ccwOutline);

}  // namespace tl::detail
