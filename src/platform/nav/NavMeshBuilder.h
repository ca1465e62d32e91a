#pragma once
// Private to the nav module: builds a Detour mesh with Recast from a grid's walkable cells.
#include <memory>
#include <string>
#include <vector>

#include "platform/nav/NavBuildSettings.h"
#include "platform/nav/NavGrid.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavObstacles.h"

namespace tl::nav {

class NavMeshBuilder {
public:
    /// The mesh of the grid's walkable cells less the obstacles, the agent radius kept off both;
    /// or nullptr with error saying which input or which build step failed.
    static std::unique_ptr<NavMesh> build(const NavGrid& grid, const NavBuildSettings& settings,
                                          const std::vector<NavObstacle>& obstacles, std::string& error);
    /// Voxels per cell the build uses for these settings (see NavBuildSettings::voxelsPerCell).
    static int voxelsPerCell(const NavGrid& grid, const NavBuildSettings& settings);
};

}  // namespace tl::nav
