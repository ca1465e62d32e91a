#include "platform/nav/PathFollower.h"

#include <cmath>

#include <recastnavigation/DetourCommon.h>

namespace tl::nav {

PathFollower::PathFollower(const NavMesh& mesh) : mesh_(mesh) {
    // The corridor asks for room beyond the longest path it is given.
    corridor_.init(static_cast<int>(mesh.pathScratch().size()) + 1);
}

bool PathFollower::enter(Vec2 p) {
    dtPolyRef ref = 0;
    float at[3];
    hasPath_ = complete_ = false;
    length_ = 0;
    points_.clear();
    if (!mesh_.nearest(p, ref, at)) return false;
    corridor_.reset(ref, at);
    return true;
}

bool PathFollower::plan(Vec2 destination) {
    dtPolyRef endRef = 0;
    float end[3];
    std::vector<dtPolyRef>& path = mesh_.pathScratch();
    int count = 0;
    if (!mesh_.nearest(destination, endRef, end) ||
        dtStatusFailed(mesh_.query().findPath(corridor_.getFirstPoly(), endRef, corridor_.getPos(), end, &mesh_.filter(),
                                              path.data(), &count, static_cast<int>(path.size()))) ||
        count == 0) {
        clearPath();
        return false;
    }
    complete_ = path[static_cast<std::size_t>(count - 1)] == endRef;
    if (!complete_)  // walk as near as the reachable part allows
        mesh_.query().closestPointOnPoly(path[static_cast<std::size_t>(count - 1)], end, end, nullptr);
    corridor_.setCorridor(end, path.data(), count);
    searchedTo_ = fromDetour(end);
    hasPath_ = true;
    straighten();
    return true;
}

bool PathFollower::follow(Vec2 destination) {
    if (!hasPath_ || !complete_) return false;
    const dtPolyRef last = corridor_.getLastPoly();
    dtPolyRef endRef = 0;
    float end[3];
    // Over the last polygon (the mesh is flat) that polygon is the nearest and the point itself
    // the nearest point; off the mesh (hugging a wall) ask the mesh.
    if (over(last, destination)) {
        toDetour(destination, end);
        end[1] = corridor_.getTarget()[1];
        endRef = last;
    } else if (!mesh_.nearest(destination, endRef, end)) {
        return false;
    }
    // Past a cell the best polygon route may have changed; inside the last polygon it is the
    // same corridor with its end moved.
    if (endRef != last || (fromDetour(end) - searchedTo_).length() > mesh_.cellSize()) return false;
    if (!corridor_.moveTargetPosition(end, &mesh_.query(), &mesh_.filter()) ||
        corridor_.getLastPoly() != endRef || (fromDetour(corridor_.getTarget()) - fromDetour(end)).length() > 1e-4f)
        return false;
    straighten();
    return true;
}

bool PathFollower::over(dtPolyRef ref, Vec2 p) const {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(mesh_.detour().getTileAndPolyByRef(ref, &tile, &poly))) return false;
    float verts[DT_VERTS_PER_POLYGON * 3];
    for (int i = 0; i < poly->vertCount; ++i) dtVcopy(&verts[i * 3], &tile->verts[poly->verts[i] * 3]);
    float at[3];
    toDetour(p, at);
    return std::isfinite(p.x) && std::isfinite(p.y) && dtPointInPolygon(at, verts, poly->vertCount);
}

bool PathFollower::rejoin(Vec2 p, float reach) {
    float target[3];
    toDetour(p, target);
    if (!corridor_.movePosition(target, &mesh_.query(), &mesh_.filter())) return false;
    if ((position() - p).length() > reach) return false;
    if (hasPath_) straighten();
    return true;
}

void PathFollower::clearPath() {
    corridor_.reset(corridor_.getFirstPoly(), corridor_.getPos());
    hasPath_ = complete_ = false;
    length_ = 0;
    points_.clear();
}

float PathFollower::advance(float distance) {
    if (!hasPath_ || distance <= 0) return 0;
    float walked = 0;
    // Corner by corner, so that a step round a corner does not cut into the wall.
    for (std::size_t i = 1; i < points_.size() && walked < distance; ++i) {
        const Vec2 from = position(), to = points_[i];
        const float seg = (to - from).length(), left = distance - walked;
        const Vec2 goal = seg <= left ? to : from + (to - from) * (left / seg);
        float target[3];
        toDetour(goal, target);
        if (!corridor_.movePosition(target, &mesh_.query(), &mesh_.filter())) break;
        walked += (position() - from).length();
        if (seg > left) break;
    }
    straighten();
    return walked;
}

void PathFollower::straighten() {
    std::vector<float>& pts = mesh_.pointScratch();
    int count = 0;
    mesh_.query().findStraightPath(corridor_.getPos(), corridor_.getTarget(), corridor_.getPath(),
                                   corridor_.getPathCount(), pts.data(), nullptr, nullptr, &count,
                                   static_cast<int>(pts.size() / 3));
    points_.clear();
    length_ = 0;
    for (int i = 0; i < count; ++i) {
        points_.push_back(fromDetour(&pts[static_cast<std::size_t>(i) * 3]));
        if (i > 0) length_ += (points_[static_cast<std::size_t>(i)] - points_[static_cast<std::size_t>(i) - 1]).length();
    }
}

}  // namespace tl::nav
