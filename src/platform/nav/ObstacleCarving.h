#pragma once
// Private to the nav module: takes the floor round obstacles out of a Recast heightfield.
#include <vector>

#include <recastnavigation/Recast.h>

#include "platform/core/Math.h"
#include "platform/nav/NavObstacles.h"

namespace tl::nav {

/// Takes out of the floor every voxel nearer than radius to an obstacle, measured from the
/// voxel's nearest point as off walls, so that whatever stays is clear by the radius all round.
/// The heightfield's voxel (0, 0) has its lower corner at origin. Obstacles with a coordinate
/// that is not a number, an outline of fewer than 3 points or a circle of no size are skipped.
void keepOffObstacles(rcCompactHeightfield& chf, Vec2 origin, float voxel, float radius,
                      const std::vector<NavObstacle>& obstacles);

}  // namespace tl::nav
