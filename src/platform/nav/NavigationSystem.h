#pragma once
// The navigation system: the level's navigation mesh, queries on it, and the agents walking it.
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

namespace tl {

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

    /// Builds the mesh of the grid's walkable cells, keeping agentRadius off walls, and puts the
    /// agents on it from where they stand. On failure logs and keeps lastError(); the old mesh stays.
    bool build(const NavGrid& grid, float agentRadius);
    bool build(const NavGrid& grid, const NavBuildSettings& settings);
    /// The grid the current mesh was built from (empty before the first build).
    const NavGrid& grid() const { return grid_; }
    /// Drops the mesh; agents wait off it until the next build.
    void clear();
    bool hasMesh() const { return mesh_ != nullptr; }
    /// Why the last build failed; empty after a success.
    const std::string& lastError() const { return error_; }
    /// The radius the mesh was built to keep off walls (0 without a mesh).
    float agentRadius() const;

    /// The mesh point nearest p; nullopt without a mesh.
    std::optional<Vec3> nearestPoint(Vec3 p) const;
    /// A path between the mesh points nearest from and to.
    NavPath findPath(Vec3 from, Vec3 to) const;
    /// A uniform random point of the mesh, from the world's random generator; nullopt without a mesh.
    std::optional<Vec3> randomPoint();

    /// The mesh polygons and each agent's path, for the debug overlay.
    NavDebugData debugData() const;

    /// Moves the agents by dt scaled seconds, in the order they were enabled; nothing at dt 0.
    void physics(World& world, float dt) override;

private:
    friend class NavAgent;
    void join(NavAgent& a);
    void leave(NavAgent& a);
    const nav::NavMesh* mesh() const { return mesh_.get(); }
    std::uint64_t meshGeneration() const { return generation_; }
    void meshChanged();

    World& world_;
    std::unique_ptr<nav::NavMesh> mesh_;
    std::uint64_t generation_ = 1;
    std::vector<Ref<NavAgent>> agents_;
    std::string error_;
    NavGrid grid_;
};

}  // namespace tl
