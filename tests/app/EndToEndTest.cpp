// Level01 played start to finish through the scripted runner, headless: a win with all three
// treasures, and a defeat by the mummy.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "TempDir.h"
#include "app/Game.h"
#include "app/ScriptRunner.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/services/AppPaths.h"

namespace tl::app {
namespace {

using nlohmann::json;

// Plays Level01 without a window by feeding text scripts to a ScriptRunner and reading the game's
// state back as JSON. The fixture owns both the game and the runner built on it, so the runner is
// always released first. Saves go to the fixture's temporary folder, which outlives a restart
// within a test; that is how a second start() can read what the first game wrote. The seed is
// fixed, so each test starts from the same one.
class Level01 : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    void TearDown() override {
        runner.reset();
        game.reset();
        // The override is static and would outlast this fixture, so it is put back once the game
        // is gone.
        AppPaths::setOverride("");
    }
    void start() {
        runner.reset();
        // Released before the new game is made: assigning over it would build the second game
        // while the first was still alive.
        game.reset();
        Options o;
        o.headless = true;
        o.scene = "Level01";
        o.seed = 11;
        o.seedGiven = true;
        o.dataDir = dir.path;
        game = std::make_unique<Game>(o);
        // A failure here leaves only start(), with the runner still null. When SetUp made the
        // call, gtest then skips the test body.
        ASSERT_TRUE(game->ok());
        runner = std::make_unique<ScriptRunner>(*game);
    }
    /// Runs script lines; returns what they printed.
    std::string run(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out, err;
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
        EXPECT_EQ(runner->run(in, out, err), 0) << err.str();
        return out.str();
    }
    json state() { return json::parse(runner->dump()); }
    std::string savePath() const { return dir.file("playerInfo.gd"); }

    /// Keeps the mummy off: when it comes close, turn towards it and flash.
    void defend() {
        json s = state();
        // Nothing to fend off before the mummy is loose, or once the player is inactive.
        if (s["mummy"].is_null() || !s["player"]["active"].get<bool>()) return;
        const double dx = s["mummy"]["x"].get<double>() - s["player"]["x"].get<double>();
        const double dy = s["mummy"]["y"].get<double>() - s["player"]["y"].get<double>();
        // Compares squares, so no root is needed: a mummy 2 across and 1 up gives 5, under 7.84,
        // and is close enough to flash at.
        if (dx * dx + dy * dy > 2.8 * 2.8) return;
        std::ostringstream turn;
        // Each offset becomes -1, 0 or 1, and anything within 0.3 counts as level: 2 across and
        // 0.1 up gives "axis 1 0". One frame turns the player, then the axis is let go before the
        // flash so that they do not walk on into the mummy.
        turn << "axis " << (dx > 0.3 ? 1 : dx < -0.3 ? -1 : 0) << " " << (dy > 0.3 ? 1 : dy < -0.3 ? -1 : 0)
             << "\nframes 1\naxis 0 0\nkey Space\nframes 1\n";
        run(turn.str());
    }

    test::TempDir dir{"e2e"};
    std::unique_ptr<Game> game;
    std::unique_ptr<ScriptRunner> runner;
};

TEST_F(Level01, TakingAllThreeTreasuresAndWalkingOutWinsThreeStarsAndABestTime) {
    run("wait 0.5\n");
    std::string error;
    json boxes = json::parse(runner->list("TreasureBox", error))["objects"];
    ASSERT_EQ(boxes.size(), 3u);
    // The count is -1 before any treasure, so the three boxes take it to 0, 1 and 2.
    int taken = -1;
    for (auto& box : boxes) {
        const double x = box["x"], y = box["y"];
        std::ostringstream go;
        go << "teleport " << x + 1.0 << " " << y << "\nframes 2\ntap " << x << " " << y << "\n";
        run(go.str());
        // Polls at most 80 times, 0.1 seconds each, and leaves as soon as the count changes.
        // defend() runs between polls because the mummy hunts while a box is opening.
        for (int i = 0; i < 80 && state()["player"]["treasures"].get<int>() == taken; ++i) {
            run("wait 0.1\n");
            defend();
        }
        ASSERT_EQ(state()["player"]["treasures"].get<int>(), taken + 1) << "the treasure at " << x << "," << y;
        ++taken;
    }
    json mid = state();
    EXPECT_FALSE(mid["mummy"].is_null()) << "the first treasure set the mummy loose";
    EXPECT_TRUE(mid["robot"].is_null() && mid["door"].is_null()) << "Level01 has neither robot nor door";
    EXPECT_FLOAT_EQ(mid["mummy"]["speed"].get<float>(), 1.9f + 1.0f) << "two later treasures, 0.5 faster each";

    // The exit stands at the foot of the entry hall.
    run("teleport 23.5 5\nframes 2\naxis 0 -1\n");
    // The axis set above stays held, so the player keeps walking down while the win panel is
    // polled, for at most 240 frames.
    for (int i = 0; i < 40 && !state()["panels"]["win"].get<bool>(); ++i) run("frames 6\n");
    json end = state();
    ASSERT_TRUE(end["panels"]["win"].get<bool>());
    EXPECT_FALSE(end["player"]["active"].get<bool>());
    EXPECT_EQ(end["progress"]["totalStars"], 3);
    const json& record = end["progress"]["levels"][1];  // Level01 is scene 3
    EXPECT_EQ(record["stars"], 3);
    EXPECT_GT(record["minutes"].get<int>() * 60 + record["seconds"].get<int>(), 0) << "a best time";
    ASSERT_TRUE(std::filesystem::exists(savePath()));
    run("wait 1\n");
    const GameObject* camera = game->world().find("Main Camera");
    ASSERT_NE(camera, nullptr);
    EXPECT_FALSE(camera->getComponent<AudioSource>()->isPlaying()) << "the ambience stays paused after the win";
    // With the second waited above, 2.5 seconds have passed since the win was seen.
    run("wait 1.5\n");
    EXPECT_EQ(state()["panels"]["stars"], 3) << "the win panel has shown its three stars, a second apart";

    // A new game reads it back.
    start();
    run("frames 1\n");
    json again = state();
    EXPECT_EQ(again["progress"]["levels"][1]["stars"], 3);
    EXPECT_EQ(again["progress"]["levels"][1]["seconds"], record["seconds"]);
}

TEST_F(Level01, EverySarcophagusOpensByThePathListGivesIt) {
    run("wait 0.5\n");
    std::string error;
    json boxes = json::parse(runner->list("TreasureBox", error))["objects"];
    ASSERT_EQ(boxes.size(), 3u);
    std::set<std::string> paths;
    int taken = state()["player"]["treasures"];
    for (auto& box : boxes) {
        const std::string path = box["path"];
        // insert() reports false for a path already seen, which tap-object could not tell apart.
        EXPECT_TRUE(paths.insert(path).second) << path << " names another sarcophagus too";
        std::ostringstream go;
        go << "teleport " << box["x"].get<double>() + 1.0 << " " << box["y"].get<double>() << "\nframes 2\n"
           << "tap-object " << path << "\n";
        run(go.str());
        for (int i = 0; i < 80 && state()["player"]["treasures"].get<int>() < taken + 1; ++i) {
            run("wait 0.1\n");
            defend();
        }
        // Moves the count on as it checks it; gtest evaluates the argument once.
        ASSERT_EQ(state()["player"]["treasures"].get<int>(), ++taken) << "tap-object " << path;
    }
}

TEST_F(Level01, LettingTheMummyKillThePlayerShowsTheLosePanelAndSavesNothing) {
    run("wait 0.5\n");
    std::string error;
    json box = json::parse(runner->list("TreasureBox", error))["objects"][0];
    const double x = box["x"], y = box["y"];
    std::ostringstream go;
    // The 4 seconds let the box finish opening, and its treasure sets the mummy loose. defend() is
    // left out on purpose in this test.
    go << "teleport " << x + 1.0 << " " << y << "\nframes 2\ntap " << x << " " << y << "\nwait 4\n";
    run(go.str());
    ASSERT_EQ(state()["player"]["treasures"], 0);
    // Noted before the defeat, so the later check asks only whether losing changed anything.
    const bool hadSave = std::filesystem::exists(savePath());
    // Stand still and wait for it.
    for (int i = 0; i < 120 && !state()["panels"]["lose"].get<bool>(); ++i) run("wait 0.5\n");
    json end = state();
    ASSERT_TRUE(end["panels"]["lose"].get<bool>());
    EXPECT_TRUE(end["player"]["dead"].get<bool>());
    EXPECT_EQ(end["player"]["health"], 0);
    // The null test comes first, as reading a bool from a missing mummy would throw.
    EXPECT_TRUE(end["mummy"].is_null() || !end["mummy"]["active"].get<bool>());
    EXPECT_EQ(end["progress"]["totalStars"], 0);
    EXPECT_EQ(std::filesystem::exists(savePath()), hadSave) << "a defeat writes nothing";
}

TEST_F(Level01, AKeyOpensTheSarcophagusThePlayerFaces) {
    run("wait 0.5\n");
    std::string error;
    json box = json::parse(runner->list("TreasureBox", error))["objects"][0];
    std::ostringstream go;
    // One frame of walking left turns the player to the box, which lies 1.1 to the left.
    go << "teleport " << box["x"].get<double>() + 1.1 << " " << box["y"].get<double>()
       << "\nframes 2\naxis -1 0\nframes 1\naxis 0 0\nkey F\nwait 3.5\n";
    run(go.str());
    EXPECT_EQ(state()["player"]["treasures"], 0) << "no tap, no mouse: the key opened it";
}

TEST_F(Level01, TheDevelopmentKeysSaveAndLoad) {
    ASSERT_FALSE(std::filesystem::exists(savePath()));
    run("frames 2\nkey N\nframes 2\n");
    EXPECT_TRUE(std::filesystem::exists(savePath())) << "N saves";
    // Removed so that M meets a missing file.
    std::filesystem::remove(savePath());
    run("key M\nframes 2\n");
    EXPECT_FALSE(std::filesystem::exists(savePath())) << "M loads, and a missing file is not made";
}

TEST_F(Level01, ABadScriptLineNamesItsNumber) {
    std::istringstream in("wait 0.1\n# a comment\naxis 1\n");
    std::ostringstream out, err;
    EXPECT_EQ(runner->run(in, out, err), 2);
    EXPECT_NE(err.str().find("line 3"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace tl::app
