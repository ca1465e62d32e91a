// What a player sees of Level01 in a real window: the lantern lights a circle around the player,
// the tomb away from every light is dark, and the HUD's texts are drawn over it.
#include <gtest/gtest.h>

#include <sstream>

#include "TempDir.h"
#include "app/Game.h"
#include "app/ScriptRunner.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/AppPaths.h"
#include "platform/render/Xvfb.h"

namespace tl::app {
namespace {

float brightness(Color c) { return (c.r + c.g + c.b) / 3; }

TEST(Level01Screenshot, TheLanternLightsThePlayerTheFarTombIsDarkAndTheHudIsDrawn) {
    std::string why;
    auto server = test::Xvfb::start(&why);
    if (!server) GTEST_SKIP() << "no X server for a real window: " << why;
    const test::TempDir dir("screenshot");
    Options o;
    o.scene = "Level01";
    o.seed = 5;
    o.seedGiven = true;
    o.dataDir = dir.path;
    Game game(o);
    ASSERT_TRUE(game.ok());
    ScriptRunner runner(game);
    // Into the west corridor, far from every torch, facing right.
    std::istringstream script("wait 0.2\nteleport 15.5 24\naxis 1 0\nframes 1\naxis 0 0\nwait 1\n");
    std::ostringstream out, err;
    ASSERT_EQ(runner.run(script, out, err), 0) << err.str();

    Image shot = game.world().system<RenderSystem>().renderToImage();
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
    AppPaths::setOverride("");
}

}  // namespace
}  // namespace tl::app
