// walk-to and face: the player walked and turned by the stick alone, as a player would, and each
// thing that stops a walk reported as a failed line.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <sstream>

#include "HeadlessGame.h"
#include "app/Game.h"
#include "app/ScriptRunner.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "player/PlayerMovement.h"

namespace tl::app {
namespace {

using nlohmann::json;

constexpr double kPlayerSpeed = 3.2;  // Level01's player

// Degrees between two facing angles.
double turn(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180 ? 360 - d : d;
}

class WalkTo : public test::HeadlessGame<> {
protected:
    void SetUp() override {
        Options o;
        o.scene = "Level01";
        start(o);
        ASSERT_EQ(run("wait 0.5\n"), 0) << err;
    }
    int run(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream o, e;
        const int code = runner->run(in, o, e);
        out = o.str();
        err = e.str();
        return code;
    }
    json player() {
        std::istringstream in("dump\n");
        std::ostringstream o, e;
        runner->run(in, o, e);
        return json::parse(o.str())["player"];
    }
    /// A wall of the level's kind, added while the level runs (the mesh is built again around it).
    void wall(const char* name, float x, float y, float w, float h) {
        GameObject& o = game->world().createObject(name);
        o.setLayer(6);
        o.setPosition({x, y, 0});
        o.addComponent<BoxCollider>().size = {w, h};
    }

    std::string out, err;
};

TEST_F(WalkTo, WalksAroundTheWallsToThePointAtAPlayersPace) {
    // From the entry hall to the far west room: round two corners, some 30 units of path.
    ASSERT_EQ(run("walk-to 4.5 20\n"), 0) << err;
    const json r = json::parse(out)["walkTo"];
    EXPECT_EQ(r["status"], "arrived");
    const json p = player();
    EXPECT_NEAR(p["x"].get<double>(), r["goalX"].get<double>(), 0.1);
    EXPECT_NEAR(p["y"].get<double>(), r["goalY"].get<double>(), 0.1);
    EXPECT_NEAR(r["goalX"].get<double>(), 4.5, 0.01) << "the mesh point nearest the target, beside it";
    // No faster than the player walks, and not much slower than the straight line would take.
    const double straight = std::hypot(4.5 - 24, 20 - 6.5);
    EXPECT_GE(r["seconds"].get<double>() * kPlayerSpeed, straight);
    EXPECT_LE(r["seconds"].get<double>() * kPlayerSpeed, straight * 1.6);

    ASSERT_EQ(run("walk-to 40 22 1\n"), 0) << err;
    EXPECT_EQ(json::parse(out)["walkTo"]["status"], "walking") << "a limit stops a walk, still under way";
    EXPECT_NEAR(json::parse(out)["walkTo"]["seconds"].get<double>(), 1, 0.02);
    ASSERT_EQ(run("frames 30\n"), 0);
    const json still = player();
    ASSERT_EQ(run("frames 30\n"), 0);
    EXPECT_EQ(player()["x"], still["x"]) << "the stick is let go after the walk";
}

TEST_F(WalkTo, SteersTheKeyboardAxesOfAPlayerWhoWalksByKeyboard) {
    game->world().findWithTag("Player")->getComponent<PlayerMovement>()->joystick = false;
    ASSERT_EQ(run("walk-to 29 8\nface 24 8\n"), 0) << err;
    const json r = json::parse(out.substr(0, out.find('\n')))["walkTo"];
    EXPECT_EQ(r["status"], "arrived");
    EXPECT_NEAR(player()["x"].get<double>(), 29, 0.1) << out;
    EXPECT_LT(turn(player()["angle"].get<double>(), 180), 0.5);
}

TEST_F(WalkTo, FaceTurnsThePlayerWithoutWalkingIt) {
    const json before = player();
    for (auto [x, y, angle] : {std::tuple{10.0, 6.5, 180.0}, {24.0, 20.0, 90.0}, {40.0, 6.5, 0.0}}) {
        std::ostringstream line;
        line << "face " << x << " " << y << "\n";
        ASSERT_EQ(run(line.str()), 0) << err;
        EXPECT_LT(turn(json::parse(out)["face"]["angle"].get<double>(), angle), 0.5) << line.str();
        EXPECT_LT(turn(player()["angle"].get<double>(), angle), 0.5);
    }
    EXPECT_NEAR(player()["x"].get<double>(), before["x"].get<double>(), 0.01);
    EXPECT_NEAR(player()["y"].get<double>(), before["y"].get<double>(), 0.01);
}

TEST_F(WalkTo, ReportsWhatBlocksTheWalkAsAFailedLine) {
    // The start hall's player at (24, 6.5): a paused game, then a cage too small to stand in
    // (the mesh has no room inside, so the path leads out through its bars), then one with room
    // inside that no path leaves.
    game->world().clock().setTimeScale(0);
    EXPECT_EQ(run("walk-to 40 22\n"), 2);
    EXPECT_NE(err.find("script line 1: walk-to 40 22: blocked: the game is paused"), std::string::npos) << err;
    game->world().clock().setTimeScale(1);

    wall("CageN", 24, 6.91f, 0.92f, 0.1f);
    wall("CageS", 24, 6.09f, 0.92f, 0.1f);
    wall("CageW", 23.59f, 6.5f, 0.1f, 0.92f);
    wall("CageE", 24.41f, 6.5f, 0.1f, 0.92f);
    EXPECT_EQ(run("walk-to 40 22\n"), 2);
    EXPECT_NE(err.find("blocked: stuck at (24."), std::string::npos) << err;
    EXPECT_NEAR(player()["x"].get<double>(), 24, 0.2) << "the bars held the player";

    for (const char* bar : {"CageN", "CageS", "CageW", "CageE"}) game->world().destroy(*game->world().find(bar));
    wall("RoomN", 24, 8.5f, 4, 0.2f);
    wall("RoomS", 24, 4.5f, 4, 0.2f);
    wall("RoomW", 22, 6.5f, 0.2f, 4);
    wall("RoomE", 26, 6.5f, 0.2f, 4);
    EXPECT_EQ(run("frames 1\nwalk-to 40 22\n"), 2);
    EXPECT_NE(err.find("script line 2: walk-to 40 22: blocked: no path on the navigation mesh from (24."),
              std::string::npos) << err;
}

TEST_F(WalkTo, MapShowsTheFloorAndWallsAsTheMapViewDoesTopRowFirst) {
    const json map = json::parse(runner->map())["map"];
    const auto& rows = map["rows"];
    ASSERT_EQ(rows.size(), 32u);
    for (const auto& row : rows) ASSERT_EQ(row.get<std::string>().size(), 48u);
    EXPECT_EQ(rows[0], std::string(48, '#')) << "the top wall";
    EXPECT_EQ(map["origin"], json::array({0.0, 0.0}));
    // Level01's start (24, 6.5) is floor; the wall faces of the top row of rooms are walls.
    EXPECT_EQ(rows[31 - 6].get<std::string>()[24], '.');
    EXPECT_EQ(rows[1].get<std::string>().substr(2, 11), std::string(11, '#'));
}

}  // namespace
}  // namespace tl::app
