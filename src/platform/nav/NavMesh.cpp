#include "platform/nav/NavMesh.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Random.h"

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
    float centre[3];
    toDetour(p, centre);
    ref = 0;
    const float nearBy[3] = {2 * cellSize_, 1, 2 * cellSize_};
    query_->findNearestPoly(centre, nearBy, &filter_, &ref, point);
    if (ref) return true;
    // Far from the mesh: a box that reaches every polygon from p.
    const float reach = std::max({std::abs(p.x - boundsMin_.x), std::abs(p.x - boundsMax_.x),
                                  std::abs(p.y - boundsMin_.y), std::abs(p.y - boundsMax_.y)}) + cellSize_;
    const float everywhere[3] = {reach, 1, reach};
    query_->findNearestPoly(centre, everywhere, &filter_, &ref, point);
    return ref != 0;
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
