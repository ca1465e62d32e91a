/*
 * Keeps one navigation mesh current for a world, answers queries on it and steps the agents. Every
 * build goes through tryBuild(), which reads the obstacles, gets a mesh from the cache or the
 * builder and swaps it in only on success. Point and path queries, the debug data and physics()
 * fetch the mesh through mesh(), which builds first when due_ is set or the obstacles' revision
 * has moved. A swap or drop calls meshChanged() first, so that agents let go of the old mesh while
 * it still exists.
 */
#include "platform/nav/NavigationSystem.h"

#include <algorithm>

#include "platform/core/DiskCache.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/PathFollower.h"

namespace tl {

// Starts at the second point, so a path of no points or one has length 0.
float NavPath::length() const {
    float sum = 0;
    for (std::size_t i = 1; i < points.size(); ++i) sum += distance2D(points[i - 1], points[i]);
    return sum;
}

NavigationSystem::NavigationSystem(World& world) : world_(world) {}

NavigationSystem::~NavigationSystem() {
    // The mesh is still alive here, as members go after this body. Clearing system_ keeps agents
    // that outlive the system from pointing at it.
    for (auto& a : agents_)
        if (a) {
            a->dropFromMesh();
            a->system_ = nullptr;
        }
}

bool NavigationSystem::build(const NavGrid& grid, float agentRadius) {
    NavBuildSettings settings;
    settings.agentRadius = agentRadius;
    return build(grid, settings);
}

bool NavigationSystem::build(const NavGrid& grid, const NavBuildSettings& settings) {
    // This build takes the place of one still waiting.
    due_ = false;
    return tryBuild(grid, settings, "");
}

void NavigationSystem::buildLater(const NavGrid& grid, const NavBuildSettings& settings, std::string source) {
    clear();  // the old mesh belongs to the old area
    grid_ = grid;
    settings_ = settings;
    source_ = std::move(source);
    // Set after clear(), which resets both flags.
    hasArea_ = due_ = true;
}

void NavigationSystem::setObstacleSource(NavObstacleSource source) {
    obstacles_ = std::move(source);
    // Forced, because the new source's revision may happen to equal the one already built with.
    // Without an area there is nothing to build yet.
    due_ = hasArea_;
}

bool NavigationSystem::tryBuild(const NavGrid& grid, const NavBuildSettings& settings, const std::string& source) {
    const std::vector<NavObstacle> obstacles = obstacles_.obstacles ? obstacles_.obstacles() : std::vector<NavObstacle>{};
    const std::uint64_t revision = obstacleRevision();  // after reading them, which may bring the source up to date
    std::string error;
    std::unique_ptr<nav::NavMesh> made = cachedOrBuilt(grid, settings, obstacles, error);
    // Up to here only locals have changed, so a failure leaves the old mesh and area in use.
    if (!made) {
        error_ = error;
        logError(source.empty() ? error_ : source + ": no navigation mesh: " + error_);
        return false;
    }
    // Must come before the assignment, which destroys the old mesh.
    meshChanged();
    mesh_ = std::move(made);
    builtRevision_ = revision;
    // mesh() passes grid_ and source_ themselves; comparing addresses saves copying them onto
    // themselves.
    if (&grid != &grid_) grid_ = grid;
    settings_ = settings;
    if (&source != &source_) source_ = source;
    hasArea_ = true;
    error_.clear();
    return true;
}

void NavigationSystem::setCacheFolder(const std::string& folder) {
    cache_ = folder.empty() ? nullptr : std::make_unique<DiskCache>(folder, "navmesh", 1);
    if (cache_ && !cache_->problem().empty()) {
        // Dropping the unusable cache gives one warning here instead of one at each build.
        logWarning(cache_->problem() + "; navigation meshes are built at every start");
        cache_.reset();
    }
}

std::unique_ptr<nav::NavMesh> NavigationSystem::cachedOrBuilt(const NavGrid& grid, const NavBuildSettings& settings,
                                                              const std::vector<NavObstacle>& obstacles,
                                                              std::string& error) {
    // A bad grid goes straight to build(), which reports the problem, before description() can
    // divide by its cell size.
    if (!cache_ || !grid.problem().empty()) return nav::NavMeshBuilder::build(grid, settings, obstacles, error);
    const std::uint64_t key = cache_->keyOf(nav::NavMeshBuilder::description(grid, settings, obstacles));
    DiskCache::Read read = cache_->load(key);
    if (!read.problem.empty()) logWarning("navigation mesh cache: " + read.problem + "; built anew");
    if (read.bytes) {
        std::string unused;
        // Bytes that Detour refuses are no failure of the build, so their message stays out of
        // error, and the mesh built below is stored under the same key.
        if (auto mesh = nav::NavMeshBuilder::fromData(*read.bytes, grid, settings, unused)) return mesh;
        logWarning("navigation mesh cache: \"" + cache_->fileOf(key) + "\" is no mesh (" + unused + "); built anew");
    }
    std::vector<std::uint8_t> data;
    auto mesh = nav::NavMeshBuilder::build(grid, settings, obstacles, error, &data);
    std::string problem;
    // A failed store costs only a warning; the mesh is returned all the same.
    if (mesh && !cache_->store(key, data, problem)) logWarning("navigation mesh cache: " + problem);
    return mesh;
}

// Without a revision function this stays 0, equal to the starting builtRevision_, so only due_
// leads to a build.
std::uint64_t NavigationSystem::obstacleRevision() const { return obstacles_.revision ? obstacles_.revision() : 0; }

const nav::NavMesh* NavigationSystem::mesh() {
    // With a build due the revision is not asked, and without an area neither counts.
    if (hasArea_ && (due_ || obstacleRevision() != builtRevision_)) {
        due_ = false;
        // A failed build keeps what stood; it is tried again when the obstacles change again.
        if (!tryBuild(grid_, settings_, source_)) builtRevision_ = obstacleRevision();
    }
    return mesh_.get();
}

void NavigationSystem::clear() {
    // Agents let go before the mesh is freed. The obstacle source stays for the next area.
    meshChanged();
    mesh_.reset();
    grid_ = NavGrid{};
    hasArea_ = due_ = false;
}

bool NavigationSystem::hasMesh() { return mesh() != nullptr; }

void NavigationSystem::meshChanged() {
    // Agents let go of the old mesh now and stand on the new one at their next step.
    ++generation_;
    for (auto& a : agents_)
        if (a) a->dropFromMesh();
}

// Reads the mesh as it stands and so never sets off a build, even when one is due.
float NavigationSystem::agentRadius() const { return mesh_ ? mesh_->agentRadius() : 0; }

std::optional<Vec3> NavigationSystem::nearestPoint(Vec3 p) {
    dtPolyRef ref = 0;
    float at[3];
    const nav::NavMesh* m = mesh();
    if (!m || !m->nearest(p.xy(), ref, at)) return std::nullopt;
    return Vec3(nav::fromDetour(at));
}

NavPath NavigationSystem::findPath(Vec3 from, Vec3 to) {
    NavPath out;
    const nav::NavMesh* m = mesh();
    if (!m) return out;
    nav::PathFollower walker(*m);
    // The walker is put on the mesh at from before it can plan. If either call fails, the path
    // stays empty and complete false.
    if (!walker.enter(from.xy()) || !walker.plan(to.xy())) return out;
    for (Vec2 p : walker.points()) out.points.emplace_back(p);
    out.complete = walker.complete();
    return out;
}

std::optional<Vec3> NavigationSystem::randomPoint() {
    const nav::NavMesh* m = mesh();
    if (!m) return std::nullopt;
    // The generator is touched only when there is a mesh, so a call without one leaves the world's
    // random sequence as it was.
    return Vec3(m->randomPoint(world_.random()));
}

NavDebugData NavigationSystem::debugData() {
    NavDebugData out;
    if (const nav::NavMesh* m = mesh()) out.polygons = m->polygons();
    // Comes after mesh(), since a rebuild there makes agents let go of what they held; agents
    // without a follower are left out.
    for (auto& a : agents_)
        if (a && a->follower_) out.agents.push_back({a->gameObject().position().xy(), a->radius, a->pathPoints()});
    return out;
}

void NavigationSystem::physics(World& w, float dt) {
    // A new area's first build waits while objects made this frame are still to start and place
    // themselves (a level's dealt doors and levers), so that it is built once and not again a
    // frame later; a few frames at most. A query that needs the mesh meanwhile builds it.
    if (due_ && !mesh_ && w.startsWaiting() && framesWaited_ < kMostFramesWaited) {
        // Counts 0, 1 and 2 wait, and the fourth step builds even if starts are still waiting.
        // Agents are not stepped meanwhile.
        ++framesWaited_;
        return;
    }
    // Gives the next area its full wait again.
    framesWaited_ = 0;
    // dt is tested first, so a paused step does not build; the negated form also stops a dt that
    // is not a number.
    if (!(dt > 0) || !mesh()) return;
    // Goes by index and reads the size each time, so the loop stays valid if join() grows the list
    // during a step.
    for (std::size_t i = 0; i < agents_.size(); ++i)
        if (NavAgent* a = agents_[i].get()) a->step(dt);
}

void NavigationSystem::join(NavAgent& a) {
    // Joining twice keeps the agent's first place and so its turn in the step order.
    if (std::find(agents_.begin(), agents_.end(), &a) == agents_.end()) agents_.emplace_back(&a);
}

void NavigationSystem::leave(NavAgent& a) {
    // Also sweeps out references whose agent no longer exists.
    std::erase_if(agents_, [&](const Ref<NavAgent>& r) { return !r || r == &a; });
}

}  // namespace tl
