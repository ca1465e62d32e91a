// Tomblight: the command line and the real main loop.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/GameSetup.h"
#include "app/ScriptRunner.h"
#include "level/ReachRule.h"
#include "platform/core/World.h"
#include "platform/data/CheckFiles.h"
#include "platform/render/RenderSystem.h"

namespace {

// The types and systems are registered before the asset loaders are installed and the files are
// checked. The exit code is whatever runCheck returns, and no Game is built.
int check(const tl::app::Options& o) {
    tl::World world;
    tl::app::registerAllTypes();
    tl::app::createSystems(world);
    tl::registerReachRule();  // builds a mesh per level: the check's, not every scene load's
    return tl::runCheck(o.checkFiles, stdout, tl::app::installAssetLoaders(world, tl::app::Game::findAssets()));
}

// Takes the options by value because it overwrites headless, while main holds them as const.
// Returns the game's own failure code, 2 when the script fails, 1 when the image cannot be saved.
int screenshot(tl::app::Options o) {
    o.headless = false;  // the real renderer draws it
    tl::app::Game game(o);
    if (!game.ok()) return game.failureCode();
    // A script can set the scene up first: walk somewhere, open a sarcophagus.
    if (!o.script.empty() && tl::app::ScriptRunner(game).runFile(o.script, std::cout, std::cerr) != 0) return 2;
    // These frames come on top of those the script ran. Without a frame count, 60 steps of 1/60 s
    // let one game second pass; a count of 0 draws none here.
    for (long f = 0, n = o.frames.value_or(60); f < n; ++f) game.frame(1.0f / 60.0f);
    if (!game.world().system<tl::RenderSystem>().screenshot(o.screenshot)) return 1;
    std::printf("wrote %s\n", o.screenshot.c_str());
    return 0;
}

int script(tl::app::Options o) {
    o.headless = true;
    tl::app::Game game(o);
    if (!game.ok()) return game.failureCode();
    return tl::app::ScriptRunner(game).runFile(o.script, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = tl::app::parseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "tomblight: %s\n", parsed.error.c_str());
        return 2;
    }
    const auto& o = parsed.options;
    if (o.help) {
        std::fputs(tl::app::usage().c_str(), stdout);
        return 0;
    }
    if (o.version) {
        std::printf("tomblight %s\n", TOMBLIGHT_VERSION);
        return 0;
    }
    // The order matters: a script given together with a screenshot runs inside screenshot(), with
    // the real renderer, and not headless through script().
    if (o.check) return check(o);
    if (!o.screenshot.empty()) return screenshot(o);
    if (!o.script.empty()) return script(o);
    tl::app::Game game(o);
    return game.ok() ? game.run() : game.failureCode();
}
