/*
 * Turns grid cells into a flat Detour mesh through Recast's voxel stages, and walks or measures
 * paths over such meshes with plain Detour queries; the grid's y becomes Detour's z. A chaser's
 * frame first settles its corridor (kept, end moved, or searched anew), then straightens it into
 * corners, walks along them and straightens again to learn what is left. The one-off query does
 * the same search without a corridor. In both classes path_ and corners_ are scratch buffers sized
 * from the polygon count, and the next call overwrites them, so corners must be used before
 * anything else is straightened.
 */
#include "RawNav.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>

namespace tl::bench {

// Both pointers stay null when the build yields no mesh data, which Detour's free functions
// accept. The query goes first because it refers to the mesh.
RawMesh::~RawMesh() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}

namespace {

// Blocks each solid's outline grown by the agent's radius, so an agent's centre can stay on the
// mesh while its body clears the solid: a circle of 0.4 with radius 0.35 blocks 0.75. The marked
// slab runs from y -1 to 1 and so contains the floor at y 0.
void markSolids(rcContext& ctx, rcCompactHeightfield& chf, const std::vector<WorldShape>& solids, float radius) {
    for (const WorldShape& s : solids) {
        if (s.circle) {
            const float at[3] = {s.center.x, -1, s.center.y};
            rcMarkCylinderArea(&ctx, at, s.radius + radius, 2, RC_NULL_AREA, chf);
            continue;
        }
        // The offset may bevel a sharp corner into more points than it had, hence room for 8 per
        // input vertex. rcOffsetPoly returns 0 when its output does not fit, and then nothing is
        // marked.
        std::vector<float> outline, grown(3 * 8 * s.polygon.size());
        for (Vec2 p : s.polygon)
            for (float v : {p.x, 0.f, p.y}) outline.push_back(v);
        const int n = rcOffsetPoly(outline.data(), static_cast<int>(s.polygon.size()), radius, grown.data(),
                                   static_cast<int>(grown.size() / 3));
        if (n >= 3) rcMarkConvexPolyArea(&ctx, grown.data(), n, -1, 1, RC_NULL_AREA, chf);
    }
}

}  // namespace

std::unique_ptr<RawMesh> rawBuild(const NavGrid& g, float agentRadius, int k, const std::vector<WorldShape>& solids) {
    rcContext ctx(false);
    // Voxel size across the floor: a cell of 1 with k 20 gives 0.05.
    const float cs = g.cellSize / static_cast<float>(k), ch = 0.1f;
    const float bmin[3] = {g.origin.x, -1, g.origin.y};
    const float bmax[3] = {g.origin.x + static_cast<float>(g.width) * g.cellSize, 1,
                           g.origin.y + static_cast<float>(g.height) * g.cellSize};
    rcHeightfield* hf = rcAllocHeightfield();
    rcCreateHeightfield(&ctx, *hf, g.width * k, g.height * k, bmin, bmax, cs, ch);
    std::vector<float> verts;
    std::vector<int> tris;
    // Pulls the quads just inside their cells. An edge lying exactly on a voxel boundary could
    // also fill the neighbouring column, making a strip of wall walkable.
    const float inset = cs * 0.01f;
    // Each horizontal run of walkable cells becomes one quad: in a row "##...#" start is 2 and x
    // stops at 5. The inner loop has no width check, so it relies on isWalkable being false at x
    // == width.
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width;) {
            if (!g.isWalkable(x, y)) {
                ++x;
                continue;
            }
            const int start = x;
            while (g.isWalkable(x, y)) ++x;
            const float x0 = static_cast<float>(start) + inset, x1 = static_cast<float>(x) - inset;
            const float z0 = static_cast<float>(y) + inset, z1 = static_cast<float>(y + 1) - inset;
            const int base = static_cast<int>(verts.size() / 3);
            for (float v : {x0, 0.f, z0, x0, 0.f, z1, x1, 0.f, z1, x1, 0.f, z0}) verts.push_back(v);
            for (int i : {0, 1, 2, 0, 2, 3}) tris.push_back(base + i);
        }
    const int nt = static_cast<int>(tris.size() / 3);
    // Triangles are declared walkable outright, so no slope test depends on their winding.
    std::vector<unsigned char> areas(static_cast<std::size_t>(nt), RC_WALKABLE_AREA);
    rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(verts.size() / 3), tris.data(), areas.data(), nt, *hf, 1);
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcBuildCompactHeightfield(&ctx, 2, 1, *hf, *chf);
    rcFreeHeightField(hf);
    // The small subtraction absorbs float error: 0.35 / 0.05 may come out just above 7, and a bare
    // ceil would then erode 8 voxels instead of 7.
    rcErodeWalkableArea(&ctx, static_cast<int>(std::ceil(agentRadius / cs - 1e-3f)), *chf);
    // Must follow the erosion. Solids are already grown by the radius, and erosion also eats
    // inward from blocked areas, so marking them earlier would add the radius twice.
    markSolids(ctx, *chf, solids, agentRadius);
    rcBuildDistanceField(&ctx, *chf);
    // No border, since the mesh is a single tile. Regions below k * k * 4 voxels, four cells'
    // area, are merged into neighbours where possible.
    rcBuildRegions(&ctx, *chf, 0, 4, k * k * 4);
    rcContourSet* cset = rcAllocContourSet();
    rcBuildContours(&ctx, *chf, cs, 0, *cset);
    rcPolyMesh* pm = rcAllocPolyMesh();
    rcBuildPolyMesh(&ctx, *cset, DT_VERTS_PER_POLYGON, *pm);
    rcPolyMeshDetail* dm = rcAllocPolyMeshDetail();
    rcBuildPolyMeshDetail(&ctx, *pm, *chf, g.cellSize, ch, *dm);
    // The default query filter rejects polygons whose flags are 0, so without this no search would
    // find any.
    for (int i = 0; i < pm->npolys; ++i) pm->flags[i] = 1;

    dtNavMeshCreateParams p{};
    p.verts = pm->verts;
    p.vertCount = pm->nverts;
    p.polys = pm->polys;
    p.polyAreas = pm->areas;
    p.polyFlags = pm->flags;
    p.polyCount = pm->npolys;
    p.nvp = pm->nvp;
    p.detailMeshes = dm->meshes;
    p.detailVerts = dm->verts;
    p.detailVertsCount = dm->nverts;
    p.detailTris = dm->tris;
    p.detailTriCount = dm->ntris;
    p.walkableHeight = 2 * ch;
    p.walkableRadius = agentRadius;
    p.walkableClimb = ch;
    rcVcopy(p.bmin, pm->bmin);
    rcVcopy(p.bmax, pm->bmax);
    p.cs = cs;
    p.ch = ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    auto out = std::make_unique<RawMesh>();
    out->polygons = pm->npolys;
    // On failure mesh and query stay null, and a caller has to test mesh before use. On success
    // the tile takes ownership of data through DT_TILE_FREE_DATA. The Recast structures p points
    // into must live until this call returns.
    if (dtCreateNavMeshData(&p, &data, &size)) {
        out->mesh = dtAllocNavMesh();
        out->mesh->init(data, size, DT_TILE_FREE_DATA);
        out->query = dtAllocNavMeshQuery();
        out->query->init(out->mesh, std::clamp(pm->npolys + 16, 64, 65535));
    }
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pm);
    rcFreePolyMeshDetail(dm);
    return out;
}

RawChasers::RawChasers(const dtNavMesh& mesh, int polygons, const std::vector<Vec2>& starts, float speed,
                       float stoppingDistance, float cellSize)
    : query_(dtAllocNavMeshQuery()), agents_(starts.size()), speed_(speed), stop_(stoppingDistance), cell_(cellSize) {
    // The node pool allows about one node per polygon, with a floor and Detour's 16-bit ceiling:
    // 20 polygons get 64 nodes, 100 get 116.
    query_->init(&mesh, std::clamp(polygons + 16, 64, 65535));
    // A path visits a polygon at most once, so this holds any path; its corners are at most one
    // per crossed edge plus both ends.
    path_.resize(static_cast<std::size_t>(polygons));
    corners_.resize(3 * (path_.size() + 2));
    for (std::size_t i = 0; i < starts.size(); ++i) {
        dtPolyRef ref = 0;
        float at[3];
        nearest(starts[i], ref, at);
        // One place more than the longest path, because the corridor wants a path strictly shorter
        // than its buffer.
        agents_[i].corridor.init(polygons + 1);
        agents_[i].corridor.reset(ref, at);
    }
}

RawChasers::~RawChasers() { dtFreeNavMeshQuery(query_); }

// The extents are half sizes: first a 4 by 4 box round the point, then one reaching 100 units each
// way. If that finds nothing, ref is 0 and pt is not set.
void RawChasers::nearest(Vec2 p, dtPolyRef& ref, float* pt) const {
    const float c[3] = {p.x, 0, p.y}, nearBy[3] = {2, 1, 2}, everywhere[3] = {100, 1, 100};
    query_->findNearestPoly(c, nearBy, &filter_, &ref, pt);
    if (!ref) query_->findNearestPoly(c, everywhere, &filter_, &ref, pt);
}

// The first corner is the agent's own position, so walking starts from index 1.
int RawChasers::straighten(Agent& a) {
    int n = 0;
    query_->findStraightPath(a.corridor.getPos(), a.corridor.getTarget(), a.corridor.getPath(),
                                  a.corridor.getPathCount(), corners_.data(), nullptr, nullptr, &n,
                                  static_cast<int>(corners_.size() / 3));
    float len = 0;
    for (int i = 1; i < n; ++i) len += dtVdist2D(&corners_[3 * static_cast<std::size_t>(i - 1)], &corners_[3 * static_cast<std::size_t>(i)]);
    a.length = len;
    return n;
}

bool RawChasers::follow(Agent& a, Vec2 target) {
    if (!a.hasPath || !a.complete) return false;
    const dtPolyRef last = a.corridor.getLastPoly();
    dtPolyRef endRef = 0;
    float end[3] = {target.x, a.corridor.getTarget()[1], target.y};
    // Over the last polygon (the mesh is flat) the point is its own nearest; else ask the mesh.
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    float verts[DT_VERTS_PER_POLYGON * 3];
    if (dtStatusSucceed(query_->getAttachedNavMesh()->getTileAndPolyByRef(last, &tile, &poly))) {
        for (int i = 0; i < poly->vertCount; ++i) dtVcopy(&verts[i * 3], &tile->verts[poly->verts[i] * 3]);
        if (dtPointInPolygon(end, verts, poly->vertCount)) endRef = last;
    }
    if (!endRef) nearest(target, endRef, end);
    // Drift is measured from the last search, not the last frame, so small moves add up: at 4
    // units a second and a cell of 1, a straight walk forces a search after about 15 frames.
    if (endRef != last || dtVdist2D(end, a.searchedTo) > cell_) return false;
    // The corridor may already have changed when this fails; the search that follows replaces its
    // path and target.
    if (!a.corridor.moveTargetPosition(end, query_, &filter_) || a.corridor.getLastPoly() != endRef ||
        dtVdist2D(a.corridor.getTarget(), end) > 1e-4f)
        return false;
    return true;
}

void RawChasers::search(Agent& a, Vec2 target) {
    ++searches_;
    dtPolyRef endRef = 0;
    float end[3];
    int n = 0;
    nearest(target, endRef, end);
    query_->findPath(a.corridor.getFirstPoly(), endRef, a.corridor.getPos(), end, &filter_, path_.data(), &n,
                     static_cast<int>(path_.size()));
    // When the target cannot be reached, findPath ends at the polygon closest to it. The end is
    // then pulled onto that polygon, and follow refuses the path, so the next moved target is
    // searched again.
    a.complete = n > 0 && path_[static_cast<std::size_t>(n - 1)] == endRef;
    if (n > 0 && !a.complete) query_->closestPointOnPoly(path_[static_cast<std::size_t>(n - 1)], end, end, nullptr);
    a.corridor.setCorridor(end, path_.data(), n);
    dtVcopy(a.searchedTo, end);
    a.hasPath = n > 0;
}

void RawChasers::frame(Vec2 target, float dt) {
    for (Agent& a : agents_) {
        const bool same = a.hasPath && a.given[0] == target.x && a.given[1] == target.y;
        a.given[0] = target.x;
        a.given[1] = target.y;
        if (!same && !follow(a, target)) search(a, target);
        const int count = straighten(a);
        const float toGo = a.length - stop_;
        if (toGo > 1e-3f) {
            // Never walks past the stopping distance: at 3.5 units a second a frame allows 0.058,
            // but with 0.52 left and a stop of 0.5 the step is 0.02.
            float left = std::min(speed_ * dt, toGo);
            for (int i = 1; i < count && left > 0; ++i) {
                const float* c = &corners_[3 * static_cast<std::size_t>(i)];
                const float* p = a.corridor.getPos();
                const float seg = dtVdist2D(p, c);
                float goal[3];
                // A corner within reach is taken whole and the rest of the step goes on to the
                // next: 0.058 with a corner 0.02 away leaves 0.038.
                if (seg <= left) dtVcopy(goal, c);
                else dtVlerp(goal, p, c, left / seg);
                left -= std::min(seg, left);
                a.corridor.movePosition(goal, query_, &filter_);
            }
            straighten(a);
        }
        // Once set it stays set, even if the target moves away again. The tolerance matches the
        // one that stops the walk.
        a.reached = a.reached || a.length <= stop_ + 1e-3f;
    }
}

int RawChasers::reached() const {
    return static_cast<int>(std::count_if(agents_.begin(), agents_.end(), [](const Agent& a) { return a.reached; }));
}

RawPathQuery::RawPathQuery(const dtNavMesh& mesh, int polygons) : query_(dtAllocNavMeshQuery()) {
    query_->init(&mesh, std::clamp(polygons + 16, 64, 65535));
    // Tile 0's bounds stand for the whole mesh, so this expects a mesh of one tile.
    const dtMeshTile* tile = mesh.getTile(0);
    dtVcopy(bmin_, tile->header->bmin);
    dtVcopy(bmax_, tile->header->bmax);
    path_.resize(static_cast<std::size_t>(polygons));
    corners_.resize(3 * (path_.size() + 2));
}

RawPathQuery::~RawPathQuery() { dtFreeNavMeshQuery(query_); }

void RawPathQuery::nearest(Vec2 p, bool widenFromTarget, dtPolyRef& ref, float* pt) const {
    float c[3] = {p.x, 0, p.y};
    const float nearBy[3] = {2, 1, 2};
    ref = 0;
    // Skips the near query when its box could not touch the mesh's bounds.
    if (c[0] >= bmin_[0] - 2 && c[0] <= bmax_[0] + 2 && c[2] >= bmin_[2] - 2 && c[2] <= bmax_[2] + 2)
        query_->findNearestPoly(c, nearBy, &filter_, &ref, pt);
    if (ref) return;
    if (!widenFromTarget)
        for (int i : {0, 2}) c[i] = std::clamp(c[i], bmin_[i], bmax_[i]);
    float reach = 0;
    // The farthest side on either axis, so the box covers all the bounds. With bounds 0 to 60 by 0
    // to 40 and a target at x 160, y 20.5, clamping gives a reach of 60, widening 160. After
    // clamping, the result is the point nearest the clamped position.
    for (int i : {0, 2}) reach = std::max({reach, std::abs(c[i] - bmin_[i]), std::abs(c[i] - bmax_[i])});
    const float box[3] = {reach + 1, 1, reach + 1};
    query_->findNearestPoly(c, box, &filter_, &ref, pt);
}

// A failed search returns 0 and leaves end_ at the previous path's end. A partial path is measured
// to the point of its last polygon closest to the target.
float RawPathQuery::length(Vec2 from, Vec2 to, bool widenFromTarget) {
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    nearest(from, false, startRef, start);
    nearest(to, widenFromTarget, endRef, end);
    int n = 0;
    if (!startRef || !endRef ||
        dtStatusFailed(query_->findPath(startRef, endRef, start, end, &filter_, path_.data(), &n, static_cast<int>(path_.size()))) ||
        n == 0)
        return 0;
    if (path_[static_cast<std::size_t>(n - 1)] != endRef)
        query_->closestPointOnPoly(path_[static_cast<std::size_t>(n - 1)], end, end, nullptr);
    int count = 0;
    query_->findStraightPath(start, end, path_.data(), n, corners_.data(), nullptr, nullptr, &count,
                             static_cast<int>(corners_.size() / 3));
    float len = 0;
    for (int i = 1; i < count; ++i) len += dtVdist2D(&corners_[3 * static_cast<std::size_t>(i - 1)], &corners_[3 * static_cast<std::size_t>(i)]);
    if (count > 0) end_ = {corners_[3 * static_cast<std::size_t>(count - 1)], corners_[3 * static_cast<std::size_t>(count - 1) + 2]};
    return len;
}

}  // namespace tl::bench
