#pragma once
// The real Level01, headless, driven through the scripted runner as a player drives it: walking
// with held axes until something stops them, keys, taps. Each test keeps its save file in a
// fresh folder of its own.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include "app/Game.h"
#include "app/ScriptRunner.h"
#include "platform/core/World.h"
#include "platform/render/RecordingGraphics.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlGraphics.h"
#include "platform/services/AppPaths.h"

namespace tl::test {

class Level01Test : public ::testing::Test {
protected:
    friend class CarefulPlayer;
    using json = nlohmann::json;

    void TearDown() override {
        runner.reset();
        game.reset();
        AppPaths::setOverride("");
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }

    /// A fresh game of Level01 dealt from seed.
    void start(std::uint64_t seed) {
        runner.reset();
        game.reset();
        if (dir.empty()) {
            dir = std::filesystem::temp_directory_path() /
                  ("tomblight-level01-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
            std::filesystem::remove_all(dir);
        }
        app::Options o;
        o.headless = true;
        o.scene = "Level01";
        o.seed = seed;
        o.seedGiven = true;
        o.dataDir = dir.string();
        game = std::make_unique<app::Game>(o);
        ASSERT_TRUE(game->ok());
        runner = std::make_unique<app::ScriptRunner>(*game);
    }

    /// Runs script lines; returns what they printed.
    std::string run(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream out, err;
        EXPECT_EQ(runner->run(in, out, err), 0) << err.str();
        return out.str();
    }
    json state() { return json::parse(runner->dump()); }
    json objects(const std::string& component) {
        std::string error;
        return json::parse(runner->list(component, error))["objects"];
    }
    Vec2 playerAt() {
        const json p = state()["player"];
        return {p["x"].get<float>(), p["y"].get<float>()};
    }

    /// Holds the axes until the player has not moved for a tenth of a second (or 10 s have
    /// passed), then lets go; returns where they stopped.
    Vec2 walkUntilStopped(int h, int v) {
        run("axis " + std::to_string(h) + " " + std::to_string(v) + "\n");
        Vec2 last = playerAt();
        for (int i = 0; i < 100; ++i) {
            run("frames 6\n");
            const Vec2 now = playerAt();
            const bool still = std::hypot(now.x - last.x, now.y - last.y) < 1e-3f;
            last = now;
            if (still) break;
        }
        run("axis 0 0\nframes 1\n");
        return last;
    }

    /// Teleports beside the sarcophagus at box (a list entry), taps it and waits until its
    /// treasure is taken; false if it never is.
    bool takeTreasure(const json& box) {
        const int before = state()["player"]["treasures"];
        std::ostringstream go;
        go << "teleport " << box["x"].get<double>() + 1.0 << " " << box["y"].get<double>() << "\nframes 2\ntap "
           << box["x"].get<double>() << " " << box["y"].get<double>() << "\n";
        run(go.str());
        for (int i = 0; i < 80 && state()["player"]["treasures"] == before; ++i) run("wait 0.1\n");
        return state()["player"]["treasures"] == before + 1;
    }

    World& world() { return game->world(); }

    /// The frame as the real renderer draws it (SDL's software renderer, 1280 x 720).
    Image screenshot() {
        if (!pixels) pixels = SdlGraphics::software(1280, 720);
        if (!pixels) return {};
        RenderSystem& render = world().system<RenderSystem>();
        render.setGraphics(*pixels);
        Image shot = render.renderToImage();
        render.setGraphics(recording);  // the frames between shots draw next to nothing
        return shot;
    }

    // The backends outlive the game that draws on them.
    std::unique_ptr<SdlGraphics> pixels;
    RecordingGraphics recording;
    std::filesystem::path dir;
    std::unique_ptr<app::Game> game;
    std::unique_ptr<app::ScriptRunner> runner;
};

}  // namespace tl::test
