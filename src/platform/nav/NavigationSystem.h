#pragma once
// The navigation system: the level's navigation mesh, queries on it, and the agents walking it.
// The mesh is the walkable cells of a grid less the obstacles of a source (the game's static
// solids), and is built again whenever the source says they changed: by a query that needs it,
// or at the latest in the physics step, before the agents walk. Agents never build it themselves:
// a destination given before then is walked to from that step.
// World::system<NavigationSystem>() creates it (an agent does on first enable). Agents move in its
// physics step; systems run in creation order, so create it before the physics system for the
// physics step of the same frame to see where the agents moved.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/System.h"
#include "platform/nav/NavBuildSettings.h"
#include "platform/nav/NavGrid.h"
#include "platform/nav/NavObstacles.h"

namespace tl {

class DiskCache;
class NavAgent;
class World;
namespace nav {
class NavMesh;
}

/// A path over the mesh, world space on z = 0.
struct NavPath {
    /// Start, each corner, end; empty when no path was found.
    std::vector<Vec3> points;
    /// Reaches the mesh point nearest the goal, not only the nearest reachable point.
    bool complete = false;
    float length() const;
};

/// What the debug overlay draws, world space.
struct NavDebugData {
    std::vector<std::vector<Vec2>> polygons;
    struct Agent {
        Vec2 position;
        float radius = 0;
        /// From the agent through each corner to the path's end; empty without a path.
        std::vector<Vec2> path;
    };
    std::vector<Agent> agents;
};

class NavigationSystem : public System {
public:
    explicit NavigationSystem(World& world);
    ~NavigationSystem() override;

    /// Builds the mesh now from the grid's walkable cells less the obstacles of the source,
    /// keeping the agent radius off both, and puts the agents on it from where they stand. The
    /// grid and settings are kept: when the obstacles change the mesh is built again, at the next
    /// step or query. On failure logs and keeps lastError(); the old mesh stays.
    bool build(const NavGrid& grid, float agentRadius);
    bool build(const NavGrid& grid, const NavBuildSettings& settings);
    /// The same, left to the next step or query that needs the mesh: a scene's props exist only
    /// once it runs (some are dealt in start()), and the scene it replaces may still stand while
    /// it loads. source names the data in the error logged if the build fails.
    void buildLater(const NavGrid& grid, const NavBuildSettings& settings, std::string source);
    /// Where built meshes are kept, so that a second start builds none (see DiskCache); "" keeps
    /// none. A cache that cannot be read or written only costs the build.
    void setCacheFolder(const std::string& folder);
    /// What blocks agents besides the grid's blocked cells; replacing it rebuilds the mesh.
    void setObstacleSource(NavObstacleSource source);
    /// The grid the mesh is built from (empty before the first build).
    const NavGrid& grid() const { return grid_; }
    /// Drops the mesh and its grid; agents wait off it until the next build.
    void clear();
    bool hasMesh();
    /// Why the last build failed; empty after a success.
    const std::string& lastError() const { return error_; }
    /// The radius the mesh was built to keep off walls (0 without a mesh).
    float agentRadius() const;

    /// The mesh point nearest p (a bounded search, however far p is); nullopt without a mesh
    /// or for a point that is not a number.
    std::optional<Vec3> nearestPoint(Vec3 p);
    /// A path between the mesh points nearest from and to.
    NavPath findPath(Vec3 from, Vec3 to);
    /// A uniform random point of the mesh, from the world's random generator; nullopt without a mesh.
    std::optional<Vec3> randomPoint();

    /// The mesh polygons and each agent's path, for the debug overlay.
    NavDebugData debugData();

    /// Moves the agents by dt scaled seconds, in the order they were enabled; nothing at dt 0.
    void physics(World& world, float dt) override;

private:
    friend class NavAgent;
    void join(NavAgent& a);
    void leave(NavAgent& a);
    /// The mesh, built again first when it is due or the obstacles changed.
    const nav::NavMesh* mesh();
    /// The mesh as it stands, never built here: agents wait for the physics step to build what
    /// is due, after every start() and update() of the frame has placed its props, so that what
    /// one frame changes is built once.
    const nav::NavMesh* meshAsBuilt() const { return mesh_.get(); }
    std::uint64_t meshGeneration() const { return generation_; }
    void meshChanged();
    std::uint64_t obstacleRevision() const;
    /// Builds from this area now; on success the mesh, the area and the obstacles' revision are
    /// taken, on failure the error is logged and everything stays.
    bool tryBuild(const NavGrid& grid, const NavBuildSettings& settings, const std::string& source);
    /// The mesh from the cache, else built (and stored there).
    std::unique_ptr<nav::NavMesh> cachedOrBuilt(const NavGrid& grid, const NavBuildSettings& settings,
                                                const std::vector<NavObstacle>& obstacles, std::string& error);

    World& world_;
    std::unique_ptr<nav::NavMesh> mesh_;
    std::uint64_t generation_ = 1;
    std::vector<Ref<NavAgent>> agents_;
    std::string error_;
    NavGrid grid_;
    NavBuildSettings settings_;
    std::string source_;          // names the data in a failed build's log line
    bool hasArea_ = false;        // grid_ and settings_ hold what to build
    bool due_ = false;            // a build is waiting for the next step or query
    static constexpr int kMostFramesWaited = 3;
    int framesWaited_ = 0;        // steps a due build has waited for new objects to start
    NavObstacleSource obstacles_;
    std::uint64_t builtRevision_ = 0;  // the obstacles' revision the mesh was built with
    std::unique_ptr<DiskCache> cache_;
};

}  // namespace tl
