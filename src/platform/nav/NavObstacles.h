#pragma once
// What blocks agents besides the grid's blocked cells: the level's props. The navigation mesh
// leaves them out, keeping its agent radius off them as off walls.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Math.h"

namespace tl {

/// A convex outline (either winding) in world space, or a circle when the outline is empty.
struct NavObstacle {
    std::vector<Vec2> outline;
    Vec2 centre;
    float radius = 0;
};

/// Where the navigation system reads its obstacles. Both functions run on the main thread,
/// between frames or inside a step; either may be empty.
struct NavObstacleSource {
    /// Changes whenever the obstacles may have changed; asked before every step and query, so cheap.
    std::function<std::uint64_t()> revision;
    /// The obstacles as they are now.
    std::function<std::vector<NavObstacle>()> obstacles;
};

}  // namespace tl
