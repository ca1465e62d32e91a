// The navigation mesh: what it is built from, how far it keeps off walls, and the queries on it.
#include "NavFixture.h"

#include "platform/core/Log.h"

namespace tl::test {
namespace {

using NavMesh = NavFixture;

// The first string lands at the highest y, so "#.#" is y 1 and "..#" is y 0, while x runs left to
// right as written. A grid is thus drawn in the source as it looks with y pointing up.
TEST(NavGridRows, FileRowsAreFlippedSoTheLastRowIsYZero) {
    std::string error;
    auto g = NavGrid::fromRows({"#.#", "..#"}, ".", error, 2.0f, {10, 20});
    ASSERT_TRUE(g) << error;
    EXPECT_EQ(g->width, 3);
    EXPECT_EQ(g->height, 2);
    EXPECT_TRUE(g->isWalkable(1, 1));   // top row, middle
    EXPECT_FALSE(g->isWalkable(0, 1));
    EXPECT_TRUE(g->isWalkable(0, 0));   // bottom row, left
    EXPECT_FALSE(g->isWalkable(2, 0));
    EXPECT_FALSE(g->isWalkable(3, 0)) << "outside the grid is blocked";
    // A centre is the origin plus cell and a half times the cell size: x is 10 + 1.5 * 2 = 13, y
    // is 20 + 0.5 * 2 = 21.
    EXPECT_EQ(g->cellCentre(1, 0), (Vec2{13, 21}));
}

// The message counts rows from 1, so the short string at index 1 is reported as row 2. The same
// error string serves both calls; the second has to overwrite it for its own check to hold.
TEST(NavGridRows, RaggedOrMissingRowsAreRejectedSayingWhich) {
    std::string error;
    EXPECT_FALSE(NavGrid::fromRows({"...", "..", "..."}, ".", error));
    EXPECT_NE(error.find("row 2 has 2 cells, expected 3"), std::string::npos) << error;
    EXPECT_FALSE(NavGrid::fromRows({}, ".", error));
    EXPECT_NE(error.find("no rows"), std::string::npos) << error;
}

// One build that must fail. The message is only a part of the expected error, so the wording
// around it may change freely.
struct BadBuild {
    const char* what;
    NavGrid grid;
    float radius;
    const char* message;
};

// A good mesh is built first, because each failing build must leave it in place; the path query
// after every case would come back incomplete if a rejected grid had replaced or cleared it.
TEST_F(NavMesh, BadInputIsRejectedWithItsReasonAndTheOldMeshStays) {
    level(kLWall);
    // Radius 0.6 kept off both sides takes 1.2 from the corridor, more than it is wide, so nothing
    // walkable remains although the grid has walkable cells.
    NavGrid narrow = NavGrid::blocked(5, 5);
    for (int x = 1; x < 4; ++x) narrow.setWalkable(x, 2, true);  // a corridor one cell wide
    NavGrid torn = NavGrid::blocked(4, 4);
    // A 4 x 4 grid needs 16 flags; dropping one leaves the 15 that the message quotes.
    torn.walkable.pop_back();
    NavGrid flat = NavGrid::blocked(4, 4, 0.0f);
    // One walkable cell keeps this grid from being refused as all walls, which leaves the cell
    // size as its only fault. The huge grid below gets one for the same reason.
    flat.setWalkable(1, 1, true);
    NavGrid huge = NavGrid::blocked(4000, 2);
    huge.setWalkable(1, 1, true);

    const BadBuild cases[] = {
        {"no cells", NavGrid{}, kRadius, "0 x 0 cells"},
        {"all walls", NavGrid::blocked(4, 4), kRadius, "no walkable cell"},
        {"flags missing", torn, kRadius, "holds 15 walkable flags for 4 x 4 cells"},
        {"zero cell size", flat, kRadius, "cell size"},
        {"negative radius", grid, -0.1f, "agent radius"},
        {"radius wider than the floor", narrow, 0.6f, "no walkable area is left"},
        {"too many voxels", huge, kRadius, "exceed 65535"},
    };
    // Rejected builds would clutter the test output. The loop uses EXPECT and not ASSERT, since a
    // fatal failure would return early and leave this silent sink in place for later tests.
    const LogSink previous = setLogSink([](LogLevel, std::string_view) {});
    for (const BadBuild& c : cases) {
        EXPECT_FALSE(nav.build(c.grid, c.radius)) << c.what;
        EXPECT_NE(nav.lastError().find(c.message), std::string::npos) << c.what << ": " << nav.lastError();
        EXPECT_TRUE(nav.findPath(kInsideL, kBeyondL).complete) << c.what << ": the previous mesh is kept";
    }
    setLogSink(previous);
}

// Checks the clearance from both sides: polygon corners and edges must not come too near a wall,
// and the point nearest to a spot inside a wall must not lie further off than the clearance.
TEST_F(NavMesh, KeepsTheAgentRadiusOffWallsAndNoMore) {
    // The radius is what the build is asked for, the clearance what the mesh really keeps; they
    // differ only where the radius has to be rounded up.
    struct Case {
        float radius, clearance;
    } cases[] = {
        {0.25f, 0.25f}, {0.35f, 0.35f}, {0.5f, 0.5f},
        {0.33f, 0.4f},  // not whole voxels at any resolution tried: rounded up to the next tenth
    };
    for (const Case& c : cases) {
        level(kLWall, c.radius);
        const NavDebugData debug = nav.debugData();
        ASSERT_FALSE(debug.polygons.empty());
        // Starts above any distance in the level, so the first sample replaces it.
        float corners = 1e9f, edges = 1e9f;
        for (const auto& poly : debug.polygons)
            for (std::size_t i = 0; i < poly.size(); ++i) {
                // The modulo joins the last corner to the first, which closes the polygon.
                const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
                corners = std::min(corners, wallDistance(a));
                for (float t = 0; t < 1; t += 0.1f) edges = std::min(edges, wallDistance(a + (b - a) * t));
            }
        // Corners sit on whole voxels clear of the walls, round convex wall corners too; an edge
        // between two of them there is a chord and may cut in by a sliver.
        EXPECT_GE(corners, c.radius - 1e-4f) << "radius " << c.radius;
        EXPECT_GE(edges, c.radius - kVoxel / 4) << "radius " << c.radius;
        // Up against a wall the mesh still reaches to the clearance: nothing more is taken.
        for (Vec2 inWall : {Vec2{4.5f, 5.0f}, Vec2{7.0f, 3.5f}, Vec2{0.5f, 5.0f}}) {
            // The query starts inside a wall, so its answer lies on the mesh border. For radius
            // 0.33 it has to be 0.4 from the wall, not 0.33.
            const Vec3 p = *nav.nearestPoint(inWall);
            EXPECT_NEAR(wallDistance(p.xy()), c.clearance, 1e-3f) << "radius " << c.radius;
            EXPECT_EQ(p.z, 0.0f);
        }
    }
}

TEST_F(NavMesh, PathGoesRoundTheWallAndIsLongerThanTheStraightLine) {
    level(kLWall);
    const NavPath path = nav.findPath(kInsideL, kBeyondL);
    ASSERT_TRUE(path.complete);
    ASSERT_GE(path.points.size(), 3u) << "it must turn at least once";
    EXPECT_EQ(path.points.front().xy(), kInsideL);
    EXPECT_EQ(path.points.back().xy(), kBeyondL);
    // A path cut straight through the wall would have exactly the straight length; the extra unit
    // demands a real detour.
    EXPECT_GT(path.length(), (kBeyondL - kInsideL).length() + 1.0f);
    for (std::size_t i = 1; i < path.points.size(); ++i)
        for (float t = 0; t <= 1; t += 0.05f) {
            // Samples each segment in steps of a twentieth, since two corners clear of the wall do
            // not prove that the line between them is.
            const Vec2 p = path.points[i - 1].xy() + (path.points[i].xy() - path.points[i - 1].xy()) * t;
            EXPECT_GE(wallDistance(p), kRadius - kVoxel) << "segment " << i << " at " << t;
        }
}

// The two rooms share no opening. The left one ends at x 3, so the path stops one agent radius
// short of that, though the goal is at x 5.
TEST_F(NavMesh, UnreachableGoalGivesAPartialPathToTheNearestReachablePoint) {
    level({
        "#######",
        "#..#..#",
        "#..#..#",
        "#######",
    });
    const NavPath path = nav.findPath({1.5f, 1.5f}, {5.0f, 1.5f});
    ASSERT_FALSE(path.points.empty());
    EXPECT_FALSE(path.complete);
    EXPECT_NEAR(path.points.back().x, 3.0f - kRadius, kVoxel) << "as near the goal as the closed room allows";
}

TEST_F(NavMesh, AFarTargetMeetsTheMeshWhereItFacesItAndNoNumberMeetsNothing) {
    level(kLWall);  // floor clear of the walls: x 1.35 to 10.65, y 1.35 to 8.65
    struct Case {
        Vec2 target, nearest;
    } cases[] = {
        {{1e3f, 5.5f}, {10.65f, 5.5f}},
        {{1e6f, 5.5f}, {10.65f, 5.5f}},
        {{-1e6f, -1e6f}, {1.35f, 1.35f}},
        {{3e38f, 8.0f}, {10.65f, 8.0f}},
        {{5.5f, -1e30f}, {5.5f, 1.35f}},
    };
    // For these targets the expected point is the target clamped to the floor's extent: (5.5,
    // -1e30) becomes (5.5, 1.35). Squaring such a distance overflows a float, yet the answer must
    // stay exact to a voxel.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "target " << c.target.x << ", " << c.target.y);
        const std::optional<Vec3> p = nav.nearestPoint(c.target);
        ASSERT_TRUE(p);
        EXPECT_NEAR(p->x, c.nearest.x, kVoxel);
        EXPECT_NEAR(p->y, c.nearest.y, kVoxel);
        const NavPath path = nav.findPath(kInsideL, c.target);
        EXPECT_TRUE(path.complete) << "the nearest point is reachable";
        ASSERT_FALSE(path.points.empty());
        EXPECT_LT(distance2D(path.points.back(), *p), 1e-3f);
    }
    // 3e38 above is still a finite float and gets an answer; not-a-number and infinity get none,
    // and no path either.
    for (Vec2 bad : {Vec2{NAN, 1}, Vec2{1, INFINITY}}) {
        EXPECT_FALSE(nav.nearestPoint(bad));
        EXPECT_TRUE(nav.findPath(kInsideL, bad).points.empty());
    }
}

// Random points come from the world's seed, so the sequence must repeat in another world with the
// same seed, grid and radius, in the same order.
TEST_F(NavMesh, TheSameSeedGivesTheSameRandomPointsAllOnTheMesh) {
    level(kLWall);
    std::vector<Vec3> first;
    for (int i = 0; i < 200; ++i) first.push_back(*nav.randomPoint());
    int left = 0;
    for (Vec3 p : first) {
        EXPECT_LT(distance2D(*nav.nearestPoint(p), p), 1e-3f) << "on the mesh";
        EXPECT_GE(wallDistance(p.xy()), kRadius - kVoxel);
        left += p.x < 4 ? 1 : 0;
    }
    // The strip left of the long arm holds about a quarter of the floor.
    EXPECT_GT(left, 20);
    // A quarter of 200 points is 50. The wide limits allow for chance but fail when points crowd
    // into the strip or avoid it.
    EXPECT_LT(left, 90);

    World again(WorldOptions{1});
    NavigationSystem& other = again.system<NavigationSystem>();
    ASSERT_TRUE(other.build(grid, kRadius));
    for (Vec3 p : first) EXPECT_EQ(*other.randomPoint(), p);

    // Another seed must change the sequence; comparing the first point is enough to show it.
    World reseeded(WorldOptions{2});
    NavigationSystem& third = reseeded.system<NavigationSystem>();
    ASSERT_TRUE(third.build(grid, kRadius));
    EXPECT_NE(*third.randomPoint(), first[0]);
}

// Having no mesh is an ordinary state: queries answer with an empty optional or an empty path. It
// holds before the first build and again after clear().
TEST_F(NavMesh, WithoutAMeshQueriesFindNothing) {
    EXPECT_FALSE(nav.hasMesh());
    EXPECT_FALSE(nav.nearestPoint({1, 1}));
    EXPECT_FALSE(nav.randomPoint());
    EXPECT_TRUE(nav.findPath({1, 1}, {2, 2}).points.empty());
    level(kLWall);
    nav.clear();
    EXPECT_FALSE(nav.nearestPoint({1, 1}));
}

}  // namespace
}  // namespace tl::test
