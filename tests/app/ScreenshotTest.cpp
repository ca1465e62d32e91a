// What a player sees of Level01 in a real window: the lantern lights a circle around the player,
// the tomb away from every light is dark, walls keep the light out of what lies behind them,
// and the HUD's texts are drawn over it.
#include <gtest/gtest.h>

#include <sstream>

#include "TempDir.h"
#include "app/Game.h"
#include "app/ScriptRunner.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/AppPaths.h"
#include "platform/render/Xvfb.h"

namespace tl::app {
namespace {

float brightness(Color c) { return (c.r + c.g + c.b) / 3; }

class Level01Screenshot : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        server_ = test::Xvfb::start(&why);
        if (!server_) GTEST_SKIP() << "no X server for a real window: " << why;
        Options o;
        o.scene = "Level01";
        o.seed = 5;
        o.seedGiven = true;
        o.dataDir = dir_.path;
        game_ = std::make_unique<Game>(o);
        ASSERT_TRUE(game_->ok());
    }
    void TearDown() override {
        game_.reset();
        AppPaths::setOverride("");
    }
    /// Runs the script, then draws the frame.
    Image shotAfter(const std::string& lines) {
        ScriptRunner runner(*game_);
        std::istringstream script(lines);
        std::ostringstream out, err;
        EXPECT_EQ(runner.run(script, out, err), 0) << err.str();
        return game_->world().system<RenderSystem>().renderToImage();
    }
    float brightnessAt(const Image& shot, Vec2 world) {
        const Vec3 s = Camera::main(game_->world())->worldToScreenPoint(Vec3(world));
        return brightness(shot.at(static_cast<int>(s.x), static_cast<int>(s.y)));
    }

    const test::TempDir dir_{"screenshot"};
    std::unique_ptr<test::Xvfb> server_;
    std::unique_ptr<Game> game_;
};

TEST_F(Level01Screenshot, TheLanternLightsThePlayerTheFarTombIsDarkAndTheHudIsDrawn) {
    // Into the west corridor, far from every torch, facing right.
    Image shot = shotAfter("wait 0.2\nteleport 15.5 24\naxis 1 0\nframes 1\naxis 0 0\nwait 1\n");
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);
    // The player stands at the centre of the view (the camera has settled on them).
    EXPECT_GT(brightness(shot.at(640 + 60, 360)), 0.3f) << "lit by the lantern";
    EXPECT_LT(brightness(shot.at(60, 600)), 0.08f) << "the far corner of the view is dark";
    // The timer at the top centre: light text pixels on the dark band.
    int lit = 0;
    for (int y = 20; y < 60; ++y)
        for (int x = 600; x < 680; ++x) lit += brightness(shot.at(x, y)) > 0.7f;
    EXPECT_GT(lit, 40) << "the timer's text is drawn";
}

TEST_F(Level01Screenshot, WallsKeepTheLightFromTheRoomBehindThemUntilThePlayerWalksIn) {
    // In the corridor north of the entry hall: the lantern's circle and two torches reach the
    // chamber beyond the corridor's west wall, but the wall stands between.
    const Vec2 behindTheWall{21.5f, 13.5f};
    Image shot = shotAfter("wait 0.3\nteleport 24 11.5\nwait 1\n");
    EXPECT_GT(brightnessAt(shot, {24, 10.5f}), 0.2f) << "the corridor is lit";
    EXPECT_LT(brightnessAt(shot, behindTheWall), 0.06f) << "the chamber behind the wall is dark";
    shot = shotAfter("teleport 22.3 14.3\nwait 1\n");
    EXPECT_GT(brightnessAt(shot, behindTheWall), 0.25f) << "walked in, the lantern lights it";
}

}  // namespace
}  // namespace tl::app
