#pragma once
// Private to the nav module: a built Detour mesh with its query object, filter and the tables
// built beside it. Owned by NavigationSystem; agents and queries borrow it while it lives.
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/nav/DetourPlane.h"

namespace tl {

class Random;

namespace nav {

class NavMesh {
public:
    /// Takes ownership of a single-tile mesh; false from ok() when Detour could not set up queries.
    NavMesh(dtNavMesh* mesh, float agentRadius, float cellSize);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    bool ok() const { return query_ != nullptr; }
    /// The Detour mesh itself, for code that queries it directly (the benchmark's raw agents).
    const dtNavMesh& detour() const { return *mesh_; }
    /// Detour queries keep search state, hence not const.
    dtNavMeshQuery& query() const { return *query_; }
    const dtQueryFilter& filter() const { return filter_; }
    float agentRadius() const { return agentRadius_; }
    /// The side of one cell of the grid the mesh was built from.
    float cellSize() const { return cellSize_; }
    int polygonCount() const { return static_cast<int>(area_.size()); }

    /// The polygon and point of the mesh nearest p: searched near p first, then over the whole mesh
    /// at a cost that does not grow with the distance. False (ref 0) when the mesh has no polygon
    /// or p is not a number.
    bool nearest(Vec2 p, dtPolyRef& ref, float point[3]) const;
    /// A uniform random point on the mesh, area weighted; four draws from random.
    Vec2 randomPoint(Random& random) const;
    /// Each polygon's corners in order.
    std::vector<std::vector<Vec2>> polygons() const;

    /// Scratch space for one query at a time, sized to hold any path of this mesh.
    std::vector<dtPolyRef>& pathScratch() const { return pathScratch_; }
    std::vector<float>& pointScratch() const { return pointScratch_; }

private:
    const dtMeshTile& tile() const;
    bool nearestOfAll(Vec2 p, dtPolyRef& ref, float point[3]) const;

    dtNavMesh* mesh_;
    dtNavMeshQuery* query_ = nullptr;
    dtQueryFilter filter_;
    float agentRadius_, cellSize_;
    Vec2 boundsMin_, boundsMax_;
    std::vector<float> area_;        // cumulative polygon area, for uniform random points
    mutable std::vector<dtPolyRef> pathScratch_;
    mutable std::vector<float> pointScratch_;
};

}  // namespace nav
}  // namespace tl
