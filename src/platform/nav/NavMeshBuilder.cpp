/*
 * Turns a grid's walkable cells into a NavMesh with Recast and Detour. build() rasterises a flat
 * floor into voxels, takes out those too near walls or obstacles, and turns the rest into regions,
 * outlines, polygons and one block of Detour data. build() and fromData() both end in meshOf(),
 * which gives that block to a Detour mesh, so stored bytes and fresh ones are set up the same way.
 * description() writes the inputs into a string and resolves the voxel count with the same
 * voxelsPerCell() as build(). A step that fails ends the work with a null mesh and a message in
 * error.
 */
#include "platform/nav/NavMeshBuilder.h"

#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/nav/ObstacleCarving.h"

namespace tl::nav {

namespace {

// Recast's steps report failures through the context's log; keep the last error for our message.
class ErrorContext : public rcContext {
public:
    // Logging has to stay on for doLog() to be called at all; the timers are not needed.
    ErrorContext() : rcContext(true) { enableTimer(false); }
    std::string last;

protected:
    // Warnings and progress messages are dropped, and a later error replaces an earlier one.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) last.assign(msg, static_cast<std::size_t>(len));
    }
};

// The free function is part of the type, so the pointers below need no deleter passed in, and each
// early return in build() frees what was allocated up to there.
template <class T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using Compact = std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using Contours = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using Detail = std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// The ground is flat: one voxel layer of floor between these heights.
constexpr float kFloorBelow = -1, kFloorAbove = 1, kVoxelHeight = 0.1f;
constexpr int kMaxVoxels = 65535;  // Recast keeps polygon corners as 16-bit voxel coordinates

// Laid out as rcRasterizeTriangles() takes it: three floats per corner, three corner indices per
// triangle.
struct Floor {
    std::vector<float> verts;
    std::vector<int> tris;
};

// Two triangles per run of walkable cells in a row. Each run is pulled in by a sliver so that it
// covers only voxels inside its cells: a triangle edge exactly on a voxel border may add a voxel
// of floor inside the wall next to it.
Floor floorOf(const NavGrid& g, float voxel) {
    Floor f;
    // With cells of 1 and 10 voxels per cell the voxel is 0.1 and the inset 0.001, so a run over
    // cells 2 to 4 from origin 0 spans 2.001 to 4.999.
    const float inset = voxel * 0.01f;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width;) {
            if (!g.isWalkable(x, y)) {
                ++x;
                continue;
            }
            // The scan has no bound of its own: it relies on isWalkable() being false at x ==
            // width. Afterwards x is one past the run's last cell.
            const int start = x;
            while (g.isWalkable(x, y)) ++x;
            const float x0 = g.origin.x + static_cast<float>(start) * g.cellSize + inset;
            const float x1 = g.origin.x + static_cast<float>(x) * g.cellSize - inset;
            const float z0 = g.origin.y + static_cast<float>(y) * g.cellSize + inset;
            const float z1 = g.origin.y + static_cast<float>(y + 1) * g.cellSize - inset;
            // Corners are shared within a run but not between runs: the second run starts at
            // corner 4 and gets the triangles 4, 5, 6 and 4, 6, 7.
            const int base = static_cast<int>(f.verts.size() / 3);
            for (float v : {x0, 0.f, z0, x0, 0.f, z1, x1, 0.f, z1, x1, 0.f, z0}) f.verts.push_back(v);
            for (int i : {0, 1, 2, 0, 2, 3}) f.tris.push_back(base + i);
        }
    return f;
}

// Takes every voxel nearer than the radius to a blocked cell (or the grid's edge) out of the floor.
// Distances are measured to the nearest point of the voxel, so whatever stays is clear of walls
// by the radius all round, convex corners included (Recast's own erosion is octagonal there).
void keepOffWalls(rcCompactHeightfield& chf, const NavGrid& g, int k, float radiusVoxels) {
    // Squared, to compare whole-voxel gaps without a root. The small slack keeps a voxel exactly
    // at the radius: for 5 voxels the limit is 24.999, so a gap of 3 by 4 (25) stays and one of 4
    // (16) goes. At radius 0 the limit is negative and nothing is taken out.
    const float limit = radiusVoxels * radiusVoxels - 1e-3f;
    const int reach = static_cast<int>(std::ceil(radiusVoxels / static_cast<float>(k)));
    // Blocked cells with no walkable cell within reach are at least the radius away from all
    // floor, so they can skip the voxel loop.
    auto nearFloor = [&](int cx, int cy) {
        for (int y = cy - reach; y <= cy + reach; ++y)
            for (int x = cx - reach; x <= cx + reach; ++x)
                if (g.isWalkable(x, y)) return true;
        return false;
    };
    const int span = static_cast<int>(std::ceil(radiusVoxels));
    // Starts at -1 and ends at the size itself: this ring of cells just outside the grid acts as
    // the wall along its edge.
    for (int cy = -1; cy <= g.height; ++cy)
        for (int cx = -1; cx <= g.width; ++cx) {
            if (g.isWalkable(cx, cy) || !nearFloor(cx, cy)) continue;
            const int x0 = cx * k, x1 = x0 + k, z0 = cy * k, z1 = z0 + k;  // the wall, in voxels
            for (int vz = std::max(0, z0 - span); vz < std::min(chf.height, z1 + span); ++vz)
                for (int vx = std::max(0, x0 - span); vx < std::min(chf.width, x1 + span); ++vx) {
                    // Gap between two squares, 0 where they touch or overlap. For a wall over
                    // voxels 30 to 40, voxel 25 ends at 26 and has a gap of 4; voxel 44 starts 4
                    // past the wall. At a radius of 5 both go, while voxel 24, with a gap of 5,
                    // stays.
                    const int gx = std::max({0, x0 - (vx + 1), vx - x1}), gz = std::max({0, z0 - (vz + 1), vz - z1});
                    if (static_cast<float>(gx * gx + gz * gz) >= limit) continue;
                    const rcCompactCell& cell = chf.cells[vx + vz * chf.width];
                    // The spans stay in the field and are only marked, which is enough for the
                    // region step to pass over them.
                    for (unsigned i = cell.index, n = cell.index + cell.count; i < n; ++i) chf.areas[i] = RC_NULL_AREA;
                }
        }
}

// The colon and Recast's own text appear only if it logged an error; a failed allocation leaves
// just the step's name.
std::string failed(const char* step, const ErrorContext& ctx) {
    return std::string("building the navigation mesh failed at ") + step + (ctx.last.empty() ? "" : ": " + ctx.last);
}

}  // namespace

int NavMeshBuilder::voxelsPerCell(const NavGrid& grid, const NavBuildSettings& s) {
    // A count set by hand is taken as it is; build() still checks it against the voxel limit.
    if (s.voxelsPerCell > 0) return s.voxelsPerCell;
    // The coarsest grid on which the radius is whole voxels keeps it exactly; the build's cost
    // grows faster than the voxel count, so no finer than 20.
    for (int k = 8; k <= 20; ++k) {
        // With cells of 1, a radius of 0.3 first comes out whole at 10 voxels (3) and one of 0.35
        // at 20 (7). A radius of 0 takes 8 at once.
        const float r = s.agentRadius * static_cast<float>(k) / grid.cellSize;
        if (std::abs(r - std::round(r)) < 1e-3f) return k;
    }
    // A radius of 0.33 with cells of 1 ends here at 3.3 voxels. keepOffWalls() compares with that
    // fraction, so gaps of 3 go and gaps of 4 stay: the clearance rounds up, never below the
    // radius.
    return 10;
}

std::string NavMeshBuilder::description(const NavGrid& grid, const NavBuildSettings& s,
                                       const std::vector<NavObstacle>& obstacles) {
    // Bump with any change to the build that changes its result.
    constexpr int kBuildVersion = 1;
    std::string d = "navmesh " + std::to_string(kBuildVersion) + " detour " + std::to_string(DT_NAVMESH_VERSION) + "\n";
    // Raw bytes keep every bit of a float, so even the smallest change of an input changes the
    // description.
    auto put = [&d](const auto& v) { d.append(reinterpret_cast<const char*>(&v), sizeof v); };
    put(grid.width);
    put(grid.height);
    put(grid.cellSize);
    put(grid.origin);
    d.append(grid.walkable.begin(), grid.walkable.end());
    put(s.agentRadius);
    // The resolved count, not the setting: choosing 10 by hand or getting it automatically gives
    // the same description.
    put(voxelsPerCell(grid, s));
    // The corner count in front keeps one outline's points from running into the next obstacle's.
    // Order counts: the same obstacles listed differently give another description.
    for (const NavObstacle& o : obstacles) {
        put(o.outline.size());
        for (Vec2 p : o.outline) put(p);
        put(o.centre);
        put(o.radius);
    }
    return d;
}

namespace {

// The mesh of Detour data from dtAlloc, which becomes the mesh's.
std::unique_ptr<NavMesh> meshOf(unsigned char* data, int size, float agentRadius, float cellSize, std::string& error) {
    dtNavMesh* mesh = dtAllocNavMesh();
    // DT_TILE_FREE_DATA makes the Detour mesh free data along with itself once init() succeeds,
    // which is why the block must come from dtAlloc.
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFreeNavMesh(mesh);  // a mesh that failed to take the data leaves it to us
        dtFree(data);
        error = "building the navigation mesh failed at setting up the Detour mesh";
        return nullptr;
    }
    // From here the NavMesh owns both the Detour mesh and its data, so the failure below frees
    // nothing by hand.
    auto out = std::make_unique<NavMesh>(mesh, agentRadius, cellSize);
    if (!out->ok()) {
        error = "building the navigation mesh failed at setting up its queries";
        return nullptr;
    }
    return out;
}

}  // namespace

std::unique_ptr<NavMesh> NavMeshBuilder::fromData(std::span<const std::uint8_t> data, const NavGrid& grid,
                                                  const NavBuildSettings& s, std::string& error) {
    // The Detour mesh will own and free its block, so it gets a copy and the caller's bytes stay
    // the caller's.
    auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.size()), DT_ALLOC_PERM));
    if (!copy || data.empty()) {
        dtFree(copy);
        error = "the navigation mesh data is empty";
        return nullptr;
    }
    std::memcpy(copy, data.data(), data.size());
    // Radius and cell size come from the arguments, not from the data, so they must be the ones it
    // was built with.
    return meshOf(copy, static_cast<int>(data.size()), s.agentRadius, grid.cellSize, error);
}

std::unique_ptr<NavMesh> NavMeshBuilder::build(const NavGrid& grid, const NavBuildSettings& s,
                                               const std::vector<NavObstacle>& obstacles, std::string& error,
                                               std::vector<std::uint8_t>* dataOut) {
    if (std::string p = grid.problem(); !p.empty()) {
        error = "cannot build a navigation mesh: " + p;
        return nullptr;
    }
    // Written as a negated comparison so that a radius that is not a number fails too.
    if (!(s.agentRadius >= 0) || !std::isfinite(s.agentRadius)) {
        error = "cannot build a navigation mesh: the agent radius is " + std::to_string(s.agentRadius) +
                "; it must be 0 or more";
        return nullptr;
    }
    const int k = voxelsPerCell(grid, s);
    // 4000 cells at 16 voxels make 64000 and pass; at 20 they make 80000 and are refused.
    if (static_cast<long>(grid.width) * k > kMaxVoxels || static_cast<long>(grid.height) * k > kMaxVoxels) {
        error = "cannot build a navigation mesh: " + std::to_string(grid.width) + " x " + std::to_string(grid.height) +
                " cells at " + std::to_string(k) + " voxels per cell exceed " + std::to_string(kMaxVoxels) +
                " voxels a side";
        return nullptr;
    }
    // Derived from the cell so that cell borders fall on voxel borders; keepOffWalls() counts on
    // cell cx starting at voxel cx * k.
    const float voxel = grid.cellSize / static_cast<float>(k);
    const int w = grid.width * k, h = grid.height * k;
    const float bmin[3] = {grid.origin.x, kFloorBelow, grid.origin.y};
    const float bmax[3] = {grid.origin.x + static_cast<float>(grid.width) * grid.cellSize, kFloorAbove,
                           grid.origin.y + static_cast<float>(grid.height) * grid.cellSize};
    ErrorContext ctx;

    Heightfield solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, w, h, bmin, bmax, voxel, kVoxelHeight)) {
        error = failed("the voxel grid", ctx);
        return nullptr;
    }
    Floor floor = floorOf(grid, voxel);
    const int triCount = static_cast<int>(floor.tris.size() / 3);
    // Blocked cells have no triangles at all, so every triangle there is counts as walkable.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triCount), RC_WALKABLE_AREA);
    if (!rcRasterizeTriangles(&ctx, floor.verts.data(), static_cast<int>(floor.verts.size() / 3), floor.tris.data(),
                              areas.data(), triCount, *solid, 1)) {
        error = failed("rasterising the floor", ctx);
        return nullptr;
    }

    Compact open(rcAllocCompactHeightfield());
    if (!open || !rcBuildCompactHeightfield(&ctx, 2, 1, *solid, *open)) {
        error = failed("the walkable voxels", ctx);
        return nullptr;
    }
    solid.reset();
    // Both carvings must come before the distance field and the regions, which are computed from
    // the areas they clear. This one takes the radius in voxels, the next in world units.
    keepOffWalls(*open, grid, k, s.agentRadius / voxel);
    keepOffObstacles(*open, grid.origin, voxel, s.agentRadius, obstacles);
    // The regions grow from the distance field, so it comes first. Isolated regions under 4 voxels
    // are dropped, and those smaller than four cells (400 voxels at k = 10) are merged into
    // neighbours where possible.
    if (!rcBuildDistanceField(&ctx, *open) ||
        !rcBuildRegions(&ctx, *open, 0, 4, k * k * 4)) {
        error = failed("the floor regions", ctx);
        return nullptr;
    }

    Contours contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *open, voxel, 0, *contours)) {
        error = failed("tracing the outlines", ctx);
        return nullptr;
    }
    // Recast counts an empty result as success, so a radius too wide for every passage has to be
    // caught here.
    if (contours->nconts == 0) {
        error = "cannot build a navigation mesh: no walkable area is left once an agent radius of " +
                std::to_string(s.agentRadius) + " is kept off the walls" + (obstacles.empty() ? "" : " and obstacles");
        return nullptr;
    }
    PolyMesh polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, DT_VERTS_PER_POLYGON, *polys)) {
        error = failed("the polygons", ctx);
        return nullptr;
    }
    Detail detail(rcAllocPolyMeshDetail());
    // The floor is flat, so no height samples are kept; a sample distance of 0 crashes Recast.
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *open, grid.cellSize, kVoxelHeight, *detail)) {
        error = failed("the polygon heights", ctx);
        return nullptr;
    }
    // A Detour filter passes only polygons that share a flag with its include flags; left at 0, no
    // query would find them.
    for (int i = 0; i < polys->npolys; ++i) polys->flags[i] = 1;

    // These are borrowed pointers: polys and detail must live until dtCreateNavMeshData() returns.
    // Fields not set stay zero, which means no off-mesh links and tile 0, 0.
    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Height and climb repeat, in world units, the 2 and 1 voxels given to
    // rcBuildCompactHeightfield(); change them together.
    params.walkableHeight = 2 * kVoxelHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = kVoxelHeight;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = voxel;
    params.ch = kVoxelHeight;
    // Lets box searches for nearby polygons skip most of the tile.
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = "building the navigation mesh failed at the Detour data (" + std::to_string(polys->npolys) +
                " polygons, " + std::to_string(polys->nverts) + " corners)";
        return nullptr;
    }
    // Copied before meshOf(), because Detour writes its links into the block in place and frees it
    // if the setup fails.
    if (dataOut) dataOut->assign(data, data + size);
    return meshOf(data, size, s.agentRadius, grid.cellSize, error);
}

}  // namespace tl::nav
