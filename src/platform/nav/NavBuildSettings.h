#pragma once
// How a navigation mesh is built from a NavGrid.

namespace tl {

/// Passed to NavigationSystem::build; not kept afterwards.
struct NavBuildSettings {
    /// The mesh keeps this far off walls, so an agent of this radius walks clear of them.
    float agentRadius = 0.35f;
    /// Voxels per grid cell side. The clearance is the radius rounded up to whole voxels. 0 picks
    /// the coarsest of 8 to 20 that makes it exact (20 for 0.35 in 1-unit cells), else 10. The build
    /// takes about four times longer at 20 than at 10.
    int voxelsPerCell = 0;
};

}  // namespace tl
