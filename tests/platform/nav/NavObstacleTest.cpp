// Obstacles: props the mesh leaves out with the agent radius kept off them, and the mesh built
// again when they change.
#include "NavFixture.h"

#include <utility>

#include "platform/core/Log.h"

namespace tl::test {
namespace {

// An open room of 12 x 8 floor cells (x 1-13, y 1-9).
const std::vector<std::string> kRoom = {
    "##############",
    "#............#",
    "#............#",
    "#............#",
    "#............#",
    "#............#",
    "#............#",
    "#............#",
    "#............#",
    "##############",
};

float cross(Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

float toSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a, ap = p - a;
    const float t = std::clamp((ap.x * ab.x + ap.y * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
    return (p - (a + ab * t)).length();
}

/// From p to the obstacle; 0 inside it.
float distanceTo(Vec2 p, const NavObstacle& o) {
    if (o.outline.empty()) return std::max(0.0f, (p - o.centre).length() - o.radius);
    const std::size_t n = o.outline.size();
    bool left = true, right = true;
    float best = 1e9f;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 a = o.outline[i], b = o.outline[(i + 1) % n];
        left = left && cross(a, b, p) >= 0;
        right = right && cross(a, b, p) <= 0;
        best = std::min(best, toSegment(p, a, b));
    }
    return left || right ? 0 : best;
}

NavObstacle box(Vec2 centre, Vec2 size) {
    const Vec2 h = size * 0.5f;
    return {{centre - h, centre + Vec2{h.x, -h.y}, centre + h, centre + Vec2{-h.x, h.y}}, {}, 0};
}

/// A source the test changes by hand; counts how often the mesh read it.
struct Props {
    std::vector<NavObstacle> shapes;
    std::uint64_t revision = 1;
    int reads = 0;
    NavObstacleSource source() {
        return {[this] { return revision; }, [this] { ++reads; return shapes; }};
    }
    void set(std::vector<NavObstacle> s) {
        shapes = std::move(s);
        ++revision;
    }
};

class Obstacles : public NavFixture {
protected:
    void SetUp() override {
        NavFixture::SetUp();
        nav.setObstacleSource(props.source());
        std::string error;
        grid = *NavGrid::fromRows(kRoom, ".", error);
    }
    Props props;
};

TEST_F(Obstacles, AreLeftOutWithTheAgentRadiusKeptOffThemAndNoMore) {
    struct Case {
        const char* what;
        NavObstacle shape;
    } cases[] = {
        // Two cells tall, standing on the line between them, as the sarcophagi do.
        {"a sarcophagus", box({4.5f, 5.0f}, {0.9f, 1.8f})},
        {"a turned triangle", {{{8.2f, 3.1f}, {10.3f, 4.0f}, {8.9f, 6.2f}}, {}, 0}},
        {"a pillar", {{}, {10.0f, 7.3f}, 0.6f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        props.set({c.shape});
        ASSERT_TRUE(nav.build(grid, kRadius)) << nav.lastError();
        float corners = 1e9f, edges = 1e9f;
        for (const auto& poly : nav.debugData().polygons)
            for (std::size_t i = 0; i < poly.size(); ++i) {
                const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
                corners = std::min(corners, distanceTo(a, c.shape));
                for (float t = 0; t < 1; t += 0.05f) edges = std::min(edges, distanceTo(a + (b - a) * t, c.shape));
            }
        // As beside walls: corners clear by the radius, an edge's chord round a curve by nearly so.
        EXPECT_GE(corners, kRadius - 1e-4f);
        EXPECT_GE(edges, kRadius - kVoxel / 2);
        // From inside the prop, the nearest floor is at the clearance: the mesh reaches right up to it.
        const Vec2 inside = c.shape.outline.empty() ? c.shape.centre : (c.shape.outline[0] + c.shape.outline[1] + c.shape.outline[2]) / 3;
        const Vec3 p = *nav.nearestPoint(inside);
        EXPECT_NEAR(distanceTo(p.xy(), c.shape), kRadius, kVoxel);
    }
}

TEST_F(Obstacles, TheMeshIsBuiltOnceTheSceneRunsAndAgainWhenTheyChange) {
    const Vec2 from{2.5f, 5.0f}, to{11.5f, 5.0f};
    // A fence of props across the room but for a gap at the top, above y 7.5.
    const std::vector<NavObstacle> fence = {box({7.0f, 3.0f}, {0.5f, 4.2f}), box({7.0f, 6.25f}, {0.5f, 2.5f})};

    nav.buildLater(grid, NavBuildSettings{}, "room.json");
    EXPECT_EQ(props.reads, 0) << "nothing is built while the scene loads";
    props.set(fence);  // placed at start
    NavAgent& a = agent(from);
    a.setDestination(to);
    EXPECT_EQ(props.reads, 0) << "an agent waits for the step to build the mesh";
    EXPECT_TRUE(a.pathPending());
    const NavPath round = nav.findPath(from, to);
    EXPECT_EQ(props.reads, 1) << "a query builds it at once";
    ASSERT_TRUE(round.complete);
    EXPECT_GT(round.length(), 10.0f);
    EXPECT_TRUE(std::any_of(round.points.begin(), round.points.end(), [](Vec3 p) { return p.y > 7.5f + kRadius - kVoxel; }))
        << "through the gap at the top";

    run(0.5f);
    nav.findPath(from, to);
    EXPECT_EQ(props.reads, 1) << "unchanged props build nothing";

    props.set({});  // the fence is taken away
    EXPECT_NEAR(nav.findPath(from, to).length(), 9.0f, 1e-3f);
    run(4.0f);
    EXPECT_LT((at(a) - to).length(), 0.01f) << "the agent walked on over the new mesh";

    // Props that fill the floor leave nothing to build: the mesh that stood stays.
    const LogSink previous = setLogSink([](LogLevel, std::string_view) {});
    props.set({box({7.0f, 5.0f}, {14.0f, 10.0f})});
    EXPECT_TRUE(nav.findPath(from, to).complete);
    setLogSink(previous);
    EXPECT_NE(nav.lastError().find("no walkable area is left"), std::string::npos) << nav.lastError();
    EXPECT_EQ(props.reads, 3);
    nav.findPath(from, to);
    EXPECT_EQ(props.reads, 3) << "tried once, not at every query";
}

// A prop made during the scene's first frame places itself in its own start(), a frame later:
// the first build waits for it rather than building twice, and the agent then walks round it.
struct PropMaker : Component {
    Props* props = nullptr;
    std::vector<NavObstacle> fence;
    struct Placed : Component {
        Props* props = nullptr;
        std::vector<NavObstacle> fence;
        void start() override { props->set(fence); }
    };
    void update() override {
        if (!props) return;
        auto& p = world().createObject("prop").addComponent<Placed>();
        p.props = std::exchange(props, nullptr);
        p.fence = fence;
    }
};

TEST_F(Obstacles, TheFirstBuildWaitsForPropsMadeInTheFirstFrameToPlaceThemselves) {
    const Vec2 from{2.5f, 5.0f}, to{11.5f, 5.0f};
    nav.buildLater(grid, NavBuildSettings{}, "room.json");
    auto& maker = world.createObject("maker").addComponent<PropMaker>();
    maker.props = &props;
    maker.fence = {box({7.0f, 3.0f}, {0.5f, 4.2f}), box({7.0f, 6.25f}, {0.5f, 2.5f})};
    NavAgent& a = agent(from);
    a.setDestination(to);
    run(1.0f);
    EXPECT_EQ(props.reads, 1) << "one build, with the fence";
    EXPECT_GT(a.remainingDistance() + (at(a) - from).length(), 9.5f) << "the path goes round the fence";
}

TEST_F(Obstacles, ADeferredBuildThatFailsNamesItsSourceAndLeavesNoMesh) {
    level(kLWall);
    std::vector<std::string> logged;
    const LogSink previous = setLogSink([&](LogLevel, std::string_view m) { logged.emplace_back(m); });
    nav.buildLater(NavGrid::blocked(4, 4), NavBuildSettings{}, "walls.json");
    EXPECT_FALSE(nav.hasMesh()) << "not the mesh of the scene before";
    setLogSink(previous);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "walls.json: no navigation mesh: cannot build a navigation mesh: the grid has no walkable cell");
}

}  // namespace
}  // namespace tl::test
