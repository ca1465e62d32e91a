#include "platform/nav/NavMesh.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"
#include "platform/nav/FarTarget.h"

namespace tl::nav {

namespace {

float triangleArea(Vec2 a, Vec2 b, Vec2 c) {
    return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
}

}  // namespace

NavMesh::NavMesh(dtNavMesh* mesh, float agentRadius, float cellSize)
    : mesh_(mesh), agentRadius_(agentRadius), cellSize_(cellSize) {
    const dtMeshTile& t = tile();
    const int polys = t.header->polyCount;
    // Every polygon can hold one search node, so a search never runs out of them.
    const int nodes = std::clamp(polys + 16, 64, 65535);
    query_ = dtAllocNavMeshQuery();
    if (!query_ || dtStatusFailed(query_->init(mesh_, nodes))) {
        dtFreeNavMeshQuery(query_);
        query_ = nullptr;
        return;
    }
    boundsMin_ = fromDetour(t.header->bmin);
    boundsMax_ = fromDetour(t.header->bmax);
    float total = 0;
    for (const auto& poly : polygons()) {
        for (std::size_t i = 2; i < poly.size(); ++i) total += triangleArea(poly[0], poly[i - 1], poly[i]);
        area_.push_back(total);
    }
    pathScratch_.resize(static_cast<std::size_t>(std::max(polys, 1)));
    pointScratch_.resize(3 * (pathScratch_.size() + 2));
}

NavMesh::~NavMesh() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

const dtMeshTile& NavMesh::tile() const {
    const dtNavMesh& m = *mesh_;
    return *m.getTile(0);
}

bool NavMesh::nearest(Vec2 p, dtPolyRef& ref, float point[3]) const {
    ref = 0;
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    // Near p first, through Detour's tree: a box of two cells round it, when that can touch the mesh.
    const float near = 2 * cellSize_;
    if (p.x >= boundsMin_.x - near && p.x <= boundsMax_.x + near && p.y >= boundsMin_.y - near &&
        p.y <= boundsMax_.y + near) {
        float centre[3];
        toDetour(p, centre);
        const float nearBy[3] = {near, 1, near};
        query_->findNearestPoly(centre, nearBy, &filter_, &ref, point);
        if (ref) return true;
    }
    return nearestOfAll(p, ref, point);
}

bool NavMesh::nearestOfAll(Vec2 p, dtPolyRef& ref, float point[3]) const {
    // Not a box widened to reach the mesh from p: Detour walks its tile grid over the whole box,
    // which grows with the square of the distance. Every polygon costs the same from anywhere.
    const dtMeshTile& t = tile();
    const dtPolyRef base = mesh_->getPolyRefBase(&t);
    const DVec2 target{p.x, p.y};
    DVec2 found;
    for (int i = 0; i < t.header->polyCount; ++i) {
        const dtPoly& poly = t.polys[i];
        const dtPolyRef r = base | static_cast<dtPolyRef>(i);
        // The filter's own test, which the library does not export.
        const bool passes = (poly.flags & filter_.getIncludeFlags()) && !(poly.flags & filter_.getExcludeFlags());
        if (poly.getType() != DT_POLYTYPE_GROUND || !passes) continue;
        DVec2 corners[DT_VERTS_PER_POLYGON], lo{1e300, 1e300}, hi{-1e300, -1e300};
        for (int k = 0; k < poly.vertCount; ++k) {
            const float* v = &t.verts[poly.verts[k] * 3];
            corners[k] = {v[0], v[2]};
            lo = {std::min(lo.x, corners[k].x), std::min(lo.y, corners[k].y)};
            hi = {std::max(hi.x, corners[k].x), std::max(hi.y, corners[k].y)};
        }
        // No point of the polygon is nearer than the nearest point of its bounds.
        if (ref && !nearer(target, {std::clamp(target.x, lo.x, hi.x), std::clamp(target.y, lo.y, hi.y)}, found)) continue;
        const DVec2 c = closestOnConvex(target, corners, poly.vertCount);
        if (!ref || nearer(target, c, found)) {
            ref = r;
            found = c;
        }
    }
    if (!ref) return false;
    toDetour({static_cast<float>(found.x), static_cast<float>(found.y)}, point);
    return true;
}

Vec2 NavMesh::randomPoint(Random& random) const {
    const dtMeshTile& t = tile();
    const float pick = random.range(0.0f, area_.back());
    const auto at = std::min<std::size_t>(static_cast<std::size_t>(std::lower_bound(area_.begin(), area_.end(), pick) - area_.begin()),
                                          area_.size() - 1);
    const dtPoly& poly = t.polys[at];
    auto corner = [&](int i) { return fromDetour(&t.verts[poly.verts[i] * 3]); };

    // A triangle of the fan by area, then a uniform point in it.
    float fan = 0;
    for (int i = 2; i < poly.vertCount; ++i) fan += triangleArea(corner(0), corner(i - 1), corner(i));
    float inFan = random.range(0.0f, fan);
    int tri = 2;
    for (; tri < poly.vertCount - 1; ++tri) {
        const float a = triangleArea(corner(0), corner(tri - 1), corner(tri));
        if (inFan <= a) break;
        inFan -= a;
    }
    const float s = std::sqrt(random.range(0.0f, 1.0f)), u = random.range(0.0f, 1.0f);
    const Vec2 a = corner(0), b = corner(tri - 1), c = corner(tri);
    return a * (1 - s) + b * ((1 - u) * s) + c * (u * s);
}

std::vector<std::vector<Vec2>> NavMesh::polygons() const {
    const dtMeshTile& t = tile();
    std::vector<std::vector<Vec2>> out;
    for (int p = 0; p < t.header->polyCount; ++p) {
        const dtPoly& poly = t.polys[p];
        std::vector<Vec2>& corners = out.emplace_back();
        for (int i = 0; i < poly.vertCount; ++i) corners.push_back(fromDetour(&t.verts[poly.verts[i] * 3]));
    }
    return out;
}

}  // namespace tl::nav
