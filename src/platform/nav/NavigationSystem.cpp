#include "platform/nav/NavigationSystem.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/PathFollower.h"

namespace tl {

float NavPath::length() const {
    float sum = 0;
    for (std::size_t i = 1; i < points.size(); ++i) sum += distance2D(points[i - 1], points[i]);
    return sum;
}

NavigationSystem::NavigationSystem(World& world) : world_(world) {}

NavigationSystem::~NavigationSystem() {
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
    std::string error;
    std::unique_ptr<nav::NavMesh> made = nav::NavMeshBuilder::build(grid, settings, error);
    if (!made) {
        error_ = error;
        logError(error_);
        return false;
    }
    meshChanged();
    mesh_ = std::move(made);
    grid_ = grid;
    error_.clear();
    return true;
}

void NavigationSystem::clear() {
    meshChanged();
    mesh_.reset();
}

void NavigationSystem::meshChanged() {
    // Agents let go of the old mesh now and stand on the new one at their next step.
    ++generation_;
    for (auto& a : agents_)
        if (a) a->dropFromMesh();
}

float NavigationSystem::agentRadius() const { return mesh_ ? mesh_->agentRadius() : 0; }

std::optional<Vec3> NavigationSystem::nearestPoint(Vec3 p) const {
    dtPolyRef ref = 0;
    float at[3];
    if (!mesh_ || !mesh_->nearest(p.xy(), ref, at)) return std::nullopt;
    return Vec3(nav::fromDetour(at));
}

NavPath NavigationSystem::findPath(Vec3 from, Vec3 to) const {
    NavPath out;
    if (!mesh_) return out;
    nav::PathFollower walker(*mesh_);
    if (!walker.enter(from.xy()) || !walker.plan(to.xy())) return out;
    for (Vec2 p : walker.points()) out.points.emplace_back(p);
    out.complete = walker.complete();
    return out;
}

std::optional<Vec3> NavigationSystem::randomPoint() {
    if (!mesh_) return std::nullopt;
    return Vec3(mesh_->randomPoint(world_.random()));
}

NavDebugData NavigationSystem::debugData() const {
    NavDebugData out;
    if (mesh_) out.polygons = mesh_->polygons();
    for (auto& a : agents_)
        if (a && a->follower_) out.agents.push_back({a->gameObject().position().xy(), a->radius, a->pathPoints()});
    return out;
}

void NavigationSystem::physics(World&, float dt) {
    if (!(dt > 0) || !mesh_) return;
    for (std::size_t i = 0; i < agents_.size(); ++i)
        if (NavAgent* a = agents_[i].get()) a->step(dt);
}

void NavigationSystem::join(NavAgent& a) {
    if (std::find(agents_.begin(), agents_.end(), &a) == agents_.end()) agents_.emplace_back(&a);
}

void NavigationSystem::leave(NavAgent& a) {
    std::erase_if(agents_, [&](const Ref<NavAgent>& r) { return !r || r == &a; });
}

}  // namespace tl
