// Tile maps: merged wall rectangles as colliders, walkable cells, the tile grid and marker copies.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "TestTypes.h"
#include "platform/data/LayoutConsumers.h"
#include "platform/data/SceneLoader.h"

namespace tl::test {
namespace {

// Loads scenes with and without tile maps and compares what a layout consumer is told with the
// objects that appear in the world. SetUp registers a consumer that counts its calls and copies
// the layout; a test then loads text or a file and reads those copies. The registry outlives a
// single test, so TearDown takes the consumer out again. The small map pins exact coordinates,
// while the large one checks totals and coverage.
class TileLayouts : public ::testing::Test {
protected:
    void SetUp() override {
        registerDataTestTypes(TOMBLIGHT_SOURCE_DIR "/assets");
        LayoutConsumers::instance().add("test", [this](World&, const TileLayout* layout) {
            ++notified;
            awakesWhenNotified = Probe::awakes;
            // Null means the scene has no map. The copy can be read after the load returns, but an
            // empty optional looks the same as no call at all, which is why notified is counted
            // too.
            heard = layout ? std::optional<TileLayout>(*layout) : std::nullopt;
        });
    }
    // The callback captures this fixture, so it must be gone before the fixture is destroyed.
    void TearDown() override { LayoutConsumers::instance().remove("test"); }
    void load(std::string_view text) {
        for (auto& e : loadSceneText(world, text, "layout.json")) ADD_FAILURE() << e.text();
    }
    World world;
    int notified = 0;
    // Starts at -1 so that a reading of 0 proves the callback ran.
    int awakesWhenNotified = -1;
    std::optional<TileLayout> heard;
};

TEST_F(TileLayouts, ASmallMapGivesItsBoxesCellsAndMarkers) {
    for (auto& e : loadScene(world, "scenes/test/layout.json")) ADD_FAILURE() << e.text();
    ASSERT_EQ(notified, 1);
    ASSERT_TRUE(heard);
    EXPECT_EQ(awakesWhenNotified, 0) << "consumers hear of the layout before any creation callback";
    const TileLayout& l = *heard;
    const Vec2 o{10, 20};
    EXPECT_EQ(l.walls, (std::vector<WallBox>{{o + Vec2{0, 0}, {6, 1}},
                                             {o + Vec2{2, 2}, {2, 1}},
                                             {o + Vec2{0, 1}, {1, 3}},
                                             {o + Vec2{5, 1}, {1, 3}},
                                             {o + Vec2{0, 4}, {6, 1}}}));
    EXPECT_EQ(l.nav.width, 6);
    EXPECT_EQ(l.nav.height, 5);
    EXPECT_EQ(l.nav.origin, o);
    // The five boxes cover 6 + 2 + 3 + 3 + 6 = 20 cells, and 6 x 5 - 20 leaves 10.
    EXPECT_EQ(l.nav.count(), 10u);
    EXPECT_TRUE(l.nav.at(1, 3)) << "a marker cell is walkable";
    EXPECT_FALSE(l.nav.at(2, 2));
    EXPECT_EQ(l.tiles.at(0, 0)->kind, TileKind::Wall);
    EXPECT_EQ(l.tiles.at(0, 0)->sprite, "tiles#wall");
    EXPECT_EQ(l.tiles.at(4, 3)->sprite, "tiles#floor");
    EXPECT_EQ(l.tiles.at(4, 3)->symbol, 'T');

    ASSERT_EQ(l.markers.size(), 3u);
    EXPECT_EQ(l.markers[0].symbol, 'A');
    GameObject* start = l.markers[0].object.get();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->name(), "Start");
    EXPECT_EQ(start->parent(), nullptr);
    // Cell (1, 3) plus half a cell plus the origin (10, 20) gives (11.5, 23.5).
    EXPECT_EQ(start->position(), (Vec3{11.5f, 23.5f, 0})) << "the first row is the top";
    GameObject* trap1 = at(world, "Traps/Trap1");
    GameObject* trap2 = at(world, "Traps/Trap2");
    ASSERT_TRUE(trap1 && trap2);
    EXPECT_EQ(trap1, l.markers[1].object.get());
    EXPECT_EQ(trap1->position(), (Vec3{14.5f, 23.75f, 0})) << "cell centre plus the entry's own offset";
    EXPECT_EQ(trap2->position(), (Vec3{11.5f, 21.75f, 0}));
    EXPECT_EQ(trap1->getComponent<Probe>()->target.get(), trap1->findChild("Flame")) << "copies point into themselves";

    GameObject* walls = at(world, "Walls");
    ASSERT_NE(walls, nullptr);
    EXPECT_EQ(l.wallsObject.get(), walls);
    EXPECT_EQ(walls->tag(), "Wall");
    EXPECT_EQ(walls->layer(), 8);
    EXPECT_EQ(walls->position(), (Vec3{10, 20, 0}));
    auto boxes = walls->getComponents<TestBoxCollider>();
    ASSERT_EQ(boxes.size(), 5u);
    EXPECT_EQ(boxes[0]->offset, (Vec2{3, 0.5f})) << "offsets are box centres from the walls object";
    EXPECT_EQ(boxes[0]->size, (Vec2{6, 1}));
    EXPECT_FALSE(boxes[0]->isTrigger);
}

TEST_F(TileLayouts, TheBenchmarkWorldMergesInto37BoxesCoveringEveryWallCell) {
    std::ifstream in(TOMBLIGHT_SOURCE_DIR "/bench/data/world-60x40.txt");
    std::string rows, line;
    // Lines that start with "path" are left out. The others become a comma-separated list of JSON
    // strings with no escaping, so a row must not hold a quote or a backslash.
    while (std::getline(in, line))
        if (line.rfind("path", 0) != 0) rows += (rows.empty() ? "\"" : ",\"") + line + "\"";
    const std::string marker = R"({"place": {"template": "test/Start"}})";
    load(R"({"objects": [], "layout": {"rows": [)" + rows + R"(], "legend": {"#": {"tile": "wall"}, ".": {},
        "T": )" + marker + ", \"S\": " + marker + ", \"L\": " + marker + ", \"A\": " + marker + "}}}");
    ASSERT_TRUE(heard);
    const TileLayout& l = *heard;
    EXPECT_EQ(l.walls.size(), 37u);
    // Counts the boxes over each cell: 396 keys, each with a count of 1, mean that the boxes
    // neither overlap nor cover a cell twice.
    std::map<std::pair<int, int>, int> covered;
    for (const WallBox& b : l.walls)
        for (int y = static_cast<int>(b.min.y); y < static_cast<int>(b.min.y + b.size.y); ++y)
            for (int x = static_cast<int>(b.min.x); x < static_cast<int>(b.min.x + b.size.x); ++x) ++covered[{x, y}];
    // The border has 2 x 60 + 2 x 38 = 196 cells; the 200 inside bring it to 396.
    EXPECT_EQ(covered.size(), 396u) << "the border and the 200 interior wall cells";
    for (auto& [cell, n] : covered) {
        EXPECT_EQ(n, 1) << "boxes do not overlap";
        EXPECT_EQ(l.tiles.at(cell.first, cell.second)->kind, TileKind::Wall);
    }
    EXPECT_EQ(l.nav.count(), 60u * 40u - 396u);
    std::map<char, int> markers;
    for (auto& m : l.markers) ++markers[m.symbol];
    EXPECT_EQ(markers, (std::map<char, int>{{'A', 2}, {'L', 9}, {'S', 80}, {'T', 40}}));
    std::vector<Vec3> agents;
    for (auto& m : l.markers)
        if (m.symbol == 'A') agents.push_back(m.object->position());
    // File rows count from the top and world y from the bottom, so row 3 of 40 becomes y 40 - 1 -
    // 3 = 36, with its centre at 36.5.
    EXPECT_EQ(agents, (std::vector<Vec3>{{37.5f, 36.5f, 0}, {55.5f, 22.5f, 0}})) << "file cells (37, 3) and (55, 17)";
    EXPECT_EQ(at(world, "Walls")->getComponents<TestBoxCollider>().size(), 37u);
}

TEST_F(TileLayouts, ASceneWithoutAMapTellsConsumersSo) {
    load(R"({"objects": [{"name": "Menu"}]})");
    // Checked along with the empty layout, since heard is also empty when no call is made.
    EXPECT_EQ(notified, 1);
    EXPECT_FALSE(heard);
}

TEST_F(TileLayouts, ACheckOrAFailedLoadTellsNoConsumer) {
    EXPECT_TRUE(loadScene(world, "scenes/test/layout.json", LoadMode::CheckOnly).empty());
    // The row uses x, which the legend does not define, so this load has to report an error.
    EXPECT_FALSE(loadSceneText(world, R"({"objects": [], "layout": {"rows": ["x"], "legend": {"#": {}}}})", "x.json")
                     .empty());
    EXPECT_EQ(notified, 0);
}

}  // namespace
}  // namespace tl::test
