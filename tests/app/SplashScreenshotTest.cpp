// What a player sees of the splash in a real window: the maker's card with its lantern, then
// the title across the screen, both bright on the dark; the corners stay dark throughout.
#include <gtest/gtest.h>

#include <sstream>

#include "TempDir.h"
#include "app/Game.h"
#include "app/ScriptRunner.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Xvfb.h"
#include "platform/services/AppPaths.h"

namespace tl::app {
namespace {

float brightness(Color c) { return (c.r + c.g + c.b) / 3; }

/// Pixels brighter than 0.5 in the box [x0, x1) x [y0, y1).
int litIn(const Image& shot, int x0, int y0, int x1, int y1) {
    int lit = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) lit += brightness(shot.at(x, y)) > 0.5f;
    return lit;
}

TEST(SplashScreenshot, TheMakersCardThenTheTitleShowBrightOnTheDark) {
    std::string why;
    auto server = test::Xvfb::start(&why);
    if (!server) GTEST_SKIP() << "no X server for a real window: " << why;
    const test::TempDir dir("splash-shot");
    Options o;
    o.seed = 5;
    o.seedGiven = true;
    o.dataDir = dir.path;
    o.vsync = false;  // the script steps frames as fast as they draw
    auto game = std::make_unique<Game>(o);
    ASSERT_TRUE(game->ok());
    ScriptRunner runner(*game);
    auto shotAt = [&](const std::string& wait) {
        std::istringstream script("wait " + wait + "\n");
        std::ostringstream out, err;
        EXPECT_EQ(runner.run(script, out, err), 0) << err.str();
        return game->world().system<RenderSystem>().renderToImage();
    };

    const Image card = shotAt("3");
    ASSERT_EQ(card.width, 1280);
    EXPECT_GT(litIn(card, 560, 200, 720, 420), 1000) << "the lantern";
    EXPECT_GT(litIn(card, 380, 440, 900, 485), 1500) << "the maker's line";
    EXPECT_EQ(litIn(card, 0, 0, 200, 150), 0) << "a dark corner";

    const Image title = shotAt("6");  // 9 s in: the card has gone, the title and its line show
    EXPECT_EQ(litIn(title, 560, 200, 720, 240), 0) << "the lantern's card has faded out";
    EXPECT_GT(litIn(title, 150, 250, 1130, 390), 20000) << "the title";
    EXPECT_GT(litIn(title, 290, 430, 990, 465), 1500) << "its line";
    EXPECT_EQ(litIn(title, 0, 600, 200, 720), 0) << "a dark corner";
    EXPECT_EQ(game->world().scenes().active().name, "Splash");
    game.reset();
    AppPaths::setOverride("");
}

}  // namespace
}  // namespace tl::app
