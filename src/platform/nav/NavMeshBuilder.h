#pragma once
// Private to the nav module: builds a Detour mesh with Recast from a grid's walkable cells.
#include <cstdint>
#include <memory>
#include <span>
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
    /// or nullptr with error saying which input or which build step failed. With data, also the
    /// mesh's Detour data, which fromData() makes the same mesh of again.
    static std::unique_ptr<NavMesh> build(const NavGrid& grid, const NavBuildSettings& settings,
                                          const std::vector<NavObstacle>& obstacles, std::string& error,
                                          std::vector<std::uint8_t>* data = nullptr);
    /// The mesh of Detour data that build() gave for this grid and settings; nullptr with error
    /// when Detour does not take it.
    static std::unique_ptr<NavMesh> fromData(std::span<const std::uint8_t> data, const NavGrid& grid,
                                             const NavBuildSettings& settings, std::string& error);
    /// Everything the mesh of these inputs depends on, this builder's and Detour's versions
    /// included: equal descriptions build equal meshes (the key of the mesh cache).
    static std::string description(const NavGrid& grid, const NavBuildSettings& settings,
                                   const std::vector<NavObstacle>& obstacles);
    /// Voxels per cell the build uses for these settings (see NavBuildSettings::voxelsPerCell).
    static int voxelsPerCell(const NavGrid& grid, const NavBuildSettings& settings);
};

}  // namespace tl::nav
