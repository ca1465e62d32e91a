#pragma once
// The raw libraries doing the navigation work of the engine: a plain Recast build of the same
// cells, and chasers that path and walk with bare Detour queries and a path corridor.
#include <memory>
#include <vector>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourPathCorridor.h>

#include "platform/nav/NavGrid.h"
#include "platform/physics/PhysicsSystem.h"

namespace tl::bench {

/// A Detour mesh and its query, freed together.
struct RawMesh {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    int polygons = 0;
    RawMesh() = default;
    RawMesh(const RawMesh&) = delete;
    RawMesh& operator=(const RawMesh&) = delete;
    ~RawMesh();
};

/// Recast's standard pipeline at the engine's resolution (20 voxels a cell for radius 0.35),
/// leaving out the given solids (a level's props) grown by the radius, with Recast's own area
/// marking.
std::unique_ptr<RawMesh> rawBuild(const NavGrid& grid, float agentRadius, int voxelsPerCell,
                                  const std::vector<WorldShape>& solids = {});

/// Agents chasing a point, then a walk along their corners each frame; with a query object of
/// their own on a mesh that outlives them. A chaser keeps its path to the point it was given
/// last, and when the point moved within a cell of the last search and stays over the polygon
/// the complete path ends in, it only moves the corridor's end there (as an engine agent
/// follows its quarry); anything else is a new search.
class RawChasers {
public:
    RawChasers(const dtNavMesh& mesh, int polygons, const std::vector<Vec2>& starts, float speed, float stoppingDistance,
               float cellSize);
    ~RawChasers();
    RawChasers(const RawChasers&) = delete;
    RawChasers& operator=(const RawChasers&) = delete;
    void frame(Vec2 target, float dt);
    /// How many agents have come within their stopping distance of the target (path length).
    int reached() const;
    /// How many full path searches all the agents made.
    long searches() const { return searches_; }

private:
    struct Agent {
        dtPathCorridor corridor;
        float length = 0;
        bool reached = false;
        bool hasPath = false, complete = false;
        float given[2] = {0, 0}, searchedTo[3] = {0, 0, 0};
    };
    /// Straightens the agent's corridor into corners_, sets its length; returns the point count.
    int straighten(Agent& a);
    void nearest(Vec2 p, dtPolyRef& ref, float* pt) const;
    /// Moves only the end of a complete path to target, when that keeps the route; false
    /// when a search is due.
    bool follow(Agent& a, Vec2 target);
    void search(Agent& a, Vec2 target);

    dtNavMeshQuery* query_;
    dtQueryFilter filter_;
    std::vector<Agent> agents_;
    std::vector<dtPolyRef> path_;
    std::vector<float> corners_;
    float speed_, stop_, cell_;
    long searches_ = 0;
};

/// One path query with bare Detour, as a chaser makes each frame: the polygons nearest both
/// ends, the polygon path between them and its corners. The target's polygon is looked for near
/// it and then, off the mesh, in a box round it that reaches the whole mesh: widened from the
/// target itself (what the distance makes dearer), or from the target's nearest point of the
/// mesh's bounds (a box of the mesh's size from anywhere).
class RawPathQuery {
public:
    RawPathQuery(const dtNavMesh& mesh, int polygons);
    ~RawPathQuery();
    RawPathQuery(const RawPathQuery&) = delete;
    RawPathQuery& operator=(const RawPathQuery&) = delete;
    /// The path's length, 0 when none was found.
    float length(Vec2 from, Vec2 to, bool widenFromTarget);
    /// Where the last path ended.
    Vec2 end() const { return end_; }

private:
    void nearest(Vec2 p, bool widenFromTarget, dtPolyRef& ref, float* pt) const;

    dtNavMeshQuery* query_;
    dtQueryFilter filter_;
    float bmin_[3], bmax_[3];
    std::vector<dtPolyRef> path_;
    std::vector<float> corners_;
    Vec2 end_;
};

}  // namespace tl::bench
