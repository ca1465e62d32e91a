// The game's collision layers: what meets what in physics/layers.json, a bad layers file, and
// the validator naming a collider's unknown layer.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "app/CollisionLayerSetup.h"
#include "app/GameSetup.h"
#include "platform/core/World.h"
#include "platform/data/CheckFiles.h"
#include "platform/physics/CollisionLayers.h"

namespace tl::test {
namespace {

// Checks the collision-layer table from three sides: the pairs read from the shipped assets, bad
// text given straight to defineCollisionLayers, and the validator run on scenes written into
// temporary folders. The table is one process-wide instance, so TearDown resets it after each
// test; without that, layers set up by one test would still be there in the next. Problems come
// back as DataErrors, and the tests compare their file, path, field and message, since those are
// what lead a user to the bad entry.
class GameLayers : public ::testing::Test {
protected:
    void TearDown() override { CollisionLayers::instance().reset(); }
};

TEST_F(GameLayers, WallsAndTriggersMeetEverythingAgentsPassAgentsAndThePlayer) {
    DataErrors errors;
    app::installCollisionLayers(TOMBLIGHT_SOURCE_DIR "/assets", errors);
    // A load error is reported without stopping, so its text appears beside whichever pairs then
    // fail.
    for (const DataError& e : errors) ADD_FAILURE() << e.text();
    const CollisionLayers& t = CollisionLayers::instance();
    const struct {
        const char *a, *b;
        bool meet;
    } table[] = {
        {"default", "default", true}, {"player", "default", true}, {"agent", "default", true},
        {"player", "player", true},   {"agent", "agent", false},   {"agent", "player", false},
    };
    for (const auto& row : table) {
        const int a = t.find(row.a), b = t.find(row.b);
        // A negative index means the name was not found. ASSERT stops here, so meet() below is not
        // asked about such an index.
        ASSERT_GE(a, 0) << row.a;
        ASSERT_GE(b, 0) << row.b;
        EXPECT_EQ(t.meet(a, b), row.meet) << row.a << " with " << row.b;
        // Asked both ways round because the answer must not depend on order: the row for agent and
        // player also covers player and agent.
        EXPECT_EQ(t.meet(b, a), row.meet) << row.b << " with " << row.a;
    }
}

TEST_F(GameLayers, ABadLayersFileNamesItsFieldAndLeavesTheTableAsItWas) {
    const struct {
        const char *text, *field, *message;
    } bad[] = {
        {R"({"layers": "default"})", "layers", "expected a list of layer names"},
        {R"({"layers": ["default"], "passThrough": [["default"]]})", "passThrough[0]",
         "expected two layer names, got a list of 1"},
        {R"({"layers": ["player"]})", "", "there is no \"default\" layer, which colliders without a layer are on"},
        {R"({"layers": ["default"], "passthrough": []})", "passthrough", ""},
    };
    // The cases share one table, as the reset comes only after the whole test. The names check
    // that ends each round therefore shows that the refused text left nothing behind: the third
    // case lists "player", yet only "default" may remain.
    for (const auto& b : bad) {
        DataErrors errors;
        EXPECT_FALSE(app::defineCollisionLayers(b.text, "physics/layers.json", errors)) << b.text;
        ASSERT_FALSE(errors.empty()) << b.text;
        EXPECT_EQ(errors[0].file, "physics/layers.json");
        EXPECT_EQ(errors[0].field, b.field) << errors[0].text();
        // An empty message means that only the field is compared. The last case uses it: its key
        // "passthrough" has a small t, unlike "passThrough" above.
        if (*b.message) {
            EXPECT_EQ(errors[0].message, b.message) << errors[0].text();
        }
        EXPECT_EQ(CollisionLayers::instance().names(), std::vector<std::string>{"default"});
    }
}

TEST_F(GameLayers, TheValidatorNamesAnUnknownLayerWithItsFileObjectAndField) {
    World world;
    app::registerAllTypes();
    app::createSystems(world);
    // The shipped assets supply the three layer names that the expected message lists.
    app::installAssetLoaders(world, TOMBLIGHT_SOURCE_DIR "/assets");
    TempDir dir("layers");
    const std::string file = dir.path + "/crypt.json";
    // The unnamed stream closes at the end of this statement, so the text is on disk before
    // checkFiles reads it. Guard misspells two layers, while Wall's "agent" is right and must add
    // no error.
    std::ofstream(file) << R"({ "objects": [ { "name": "Crypt", "children": [
        { "name": "Guard", "components": { "CircleCollider": { "radius": 0.3, "collisionLayer": "agnet",
                                                               "collisionMask": ["default", "playr"] } } },
        { "name": "Wall", "components": { "BoxCollider": { "collisionLayer": "agent" } } } ] } ] })";
    const DataErrors errors = checkFiles({file}).errors;
    ASSERT_EQ(errors.size(), 2u);
    for (const DataError& e : errors) {
        EXPECT_EQ(e.file, file);
        EXPECT_EQ(e.path, "Crypt/Guard");
    }
    EXPECT_EQ(errors[0].field, "CircleCollider.collisionLayer");
    EXPECT_EQ(errors[0].message,
              "\"agnet\" is no collision layer; expected one of \"default\", \"player\", \"agent\" (physics/layers.json)");
    // List entries count from 0: "default" is entry 0 and "playr" is entry 1.
    EXPECT_EQ(errors[1].field, "CircleCollider.collisionMask[1]");
}

TEST_F(GameLayers, TheValidatorCountsABrokenLayersFile) {
    World world;
    app::registerAllTypes();
    app::createSystems(world);
    TempDir assets("layers-assets");
    std::filesystem::create_directories(assets.path + "/physics");
    // Must be written before installAssetLoaders runs, which reports the fault in it.
    std::ofstream(assets.file("physics/layers.json")) << R"({"layers": "default"})";
    const std::string scene = assets.file("empty.json");
    std::ofstream(scene) << R"({ "objects": [] })";
    DataErrors setup = app::installAssetLoaders(world, assets.path);
    ASSERT_EQ(setup.size(), 1u);
    EXPECT_EQ(setup[0].file, assets.file("physics/layers.json"));
    std::FILE* out = std::tmpfile();
    // The scene has no objects to complain about, so the 1 comes from the setup errors passed
    // along.
    EXPECT_EQ(runCheck({scene}, out, setup), 1) << "a clean scene, but the table it is read with is broken";
    std::fclose(out);
}

}  // namespace
}  // namespace tl::test
