#pragma once
// The real game headless in a fresh data folder of the test's own, driven through the scripted
// runner: what every end-to-end fixture starts from. A template over the gtest base, so that
// parameterised fixtures stand on it as well.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <sstream>
#include <string>

#include "TempDir.h"
#include "app/Game.h"
#include "app/ScriptRunner.h"
#include "platform/core/World.h"
#include "platform/services/AppPaths.h"

namespace tl::test {

template <class Base = ::testing::Test>
class HeadlessGame : public Base {
protected:
    void TearDown() override { stop(); }

    /// Starts a game headless on the test's data folder; the options' scene, seed and language
    /// are the caller's.
    void start(app::Options o) {
        stop();
        o.headless = true;
        o.seedGiven = true;
        o.dataDir = dir.path;
        game = std::make_unique<app::Game>(o);
        ASSERT_TRUE(game->ok());
        runner = std::make_unique<app::ScriptRunner>(*game);
    }
    void start(const std::string& scene, std::uint64_t seed, const std::string& lang = "") {
        app::Options o;
        o.scene = scene;
        o.seed = seed;
        o.lang = lang;
        start(o);
    }
    void stop() {
        runner.reset();
        game.reset();
        AppPaths::setOverride("");
    }
    /// Runs script lines, expecting them to succeed; returns what they printed.
    std::string run(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out, err;
        EXPECT_EQ(runner->run(in, out, err), 0) << err.str() << " in:\n" << script;
        return out.str();
    }
    nlohmann::json state() { return nlohmann::json::parse(runner->dump()); }
    World& world() { return game->world(); }

    TempDir dir{"game"};
    std::unique_ptr<app::Game> game;
    std::unique_ptr<app::ScriptRunner> runner;
};

}  // namespace tl::test
