#pragma once
// Private to the nav module: builds a Detour mesh with Recast from a grid's walkable cells.
#include <memory>
#include <string>

#include "platform/nav/NavBuildSettings.h"
#include "platform/nav/NavGrid.h"
#include "platform/nav/NavMesh.h"

namespace tl::nav {

class NavMeshBuilder {
public:
    /// The mesh, or nullptr with error saying which input or which build step failed.
    static std::unique_ptr<NavMesh> build(const NavGrid& grid, const NavBuildSettings& settings, std::string& error);
    /// Voxels per cell the build uses for these settings (see NavBuildSettings::voxelsPerCell).
    static int voxelsPerCell(const NavGrid& grid, const NavBuildSettings& settings);
};

}  // namespace tl::nav
