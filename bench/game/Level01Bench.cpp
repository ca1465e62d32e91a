// One full game frame of Level01 headless with the mummy chasing (every component, physics and
// navigation), beside the raw libraries doing that frame's physics and navigation work: a bare
// Box2D world of the same fixed colliders (walls, sarcophagi, triggers) and bodies with the
// player's look-ahead ray, and a bare Detour chaser on a mesh of the same cells less the same
// props.
// The frame is measured with 0, 1000 and 10000 extra idle objects (a sprite each, no steps): its
// cost must not grow with objects that do nothing.
// And one rendered frame at 1280 x 720 beside a bare clear-and-present, when a display is there.
// An iteration is a frame: the Time column is the mean frame, the counters give the medians.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>

#include "TempDir.h"
#include "LevelFrame.h"
#include "game/RawLevelPhysics.h"
#include "app/Game.h"
#include "app/ScriptRunner.h"
#include "nav/RawNav.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/AppPaths.h"
#include "Stats.h"

namespace {

using tl::bench::median;
using tl::bench::p90;

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUp = 60, kFrames = 1200;

std::unique_ptr<tl::app::Game> startLevel(bool headless) {
    tl::app::Options o;
    o.headless = headless;
    o.vsync = false;  // measure the drawing, not the display's refresh
    o.scene = "Level01";
    o.seed = 5;
    o.seedGiven = true;
    static const tl::test::TempDir dataDir("bench-game");
    o.dataDir = dataDir.path;
    auto game = std::make_unique<tl::app::Game>(o);
    if (!game->ok()) return nullptr;
    // Open the first treasure's sarcophagus so the mummy is loose, then walk back to the hall.
    tl::app::ScriptRunner runner(*game);
    std::string error;
    std::istringstream in("wait 0.3\n");
    std::ostringstream out, err;
    runner.run(in, out, err);
    auto boxes = runner.list("TreasureBox", error);
    const auto at = boxes.find("\"x\":");
    const double x = std::atof(boxes.c_str() + at + 4);
    const double y = std::atof(boxes.c_str() + boxes.find("\"y\":") + 4);
    std::ostringstream script;
    script << "teleport " << x + 1 << " " << y << "\nframes 2\ntap " << x << " " << y << "\nwait 4\nteleport 24 8\n";
    std::istringstream in2(script.str());
    runner.run(in2, out, err);
    return game;
}

using tl::bench::walkAt;  // a square: in the entry hall

// Each iteration is one frame, after the warm-up; the reported time is the engine's frame.
void Level01Frame(benchmark::State& state) {
    auto game = startLevel(true);
    if (!game) {
        state.SkipWithError("Level01 did not start");
        return;
    }
    tl::World& w = game->world();
    auto& input = w.system<tl::InputSystem>();
    for (std::int64_t i = 0; i < state.range(0); ++i)
        w.createObject("Idle").addComponent<tl::SpriteRenderer>().sortingOrder = static_cast<int>(i % 7);

    // The raw side: the same fixed colliders and bodies, and a chaser on a mesh of the same cells
    // less the same props. It starts where the engine's player and mummy stand, so that both
    // chases are as long.
    const tl::Vec2 mummyAt = tl::bench::placeOf(w, "Mummy", {20, 8});
    tl::bench::RawLevelPhysics raw(w, tl::bench::placeOf(w, "Player", {24, 8}), mummyAt, std::nullopt);
    const tl::NavGrid& grid = w.system<tl::NavigationSystem>().grid();
    auto mesh = tl::bench::rawBuild(grid, 0.35f, 20, w.system<tl::PhysicsSystem>().staticSolids());
    // The raw chaser walks at the mummy's own speed, whatever the level data tunes it to.
    const tl::GameObject* loose = w.findWithTag("Mummy");
    const float mummySpeed = loose ? loose->getComponent<tl::NavAgent>()->speed : 1.9f;
    tl::bench::RawChasers chaser(*mesh->mesh, mesh->polygons, {mummyAt}, mummySpeed, 0.9f, grid.cellSize);

    std::vector<double> engine, bare;
    int f = 0;
    // One frame of each side; their lengths in ns.
    auto both = [&] {
        const tl::Vec2 d = walkAt(f++);
        input.setAxis("Horizontal", d.x);
        input.setAxis("Vertical", d.y);
        auto t0 = Clock::now();
        game->frame(kFrame);
        auto t1 = Clock::now();
        const tl::GameObject* player = w.findWithTag("Player");
        const tl::GameObject* mummy = w.findWithTag("Mummy");
        const tl::Vec2 target = player ? player->position().xy() : tl::Vec2{24, 8};
        auto t2 = Clock::now();
        chaser.frame(target, kFrame);
        raw.frame(d, mummy ? mummy->position().xy() : tl::Vec2{20, 8});
        auto t3 = Clock::now();
        return std::pair{std::chrono::duration<double, std::nano>(t1 - t0).count(),
                         std::chrono::duration<double, std::nano>(t3 - t2).count()};
    };
    while (f < kWarmUp) both();
    const double searchesBefore = tl::bench::mummySearches(w);
    const double rawSearchesBefore = static_cast<double>(chaser.searches());
    for (auto _ : state) {
        const auto [e, r] = both();
        engine.push_back(e);
        bare.push_back(r);
        state.SetIterationTime(e / 1e9);
    }
    state.counters["engine_median_ns"] = median(engine);
    state.counters["engine_p90_ns"] = p90(engine);
    state.counters["raw_median_ns"] = median(bare);
    state.counters["ratio"] = median(engine) / std::max(1.0, median(bare));
    state.counters["mummy_loose"] = w.findWithTag("Mummy") ? 1 : 0;
    // Both search only when the quarry leaves the path's end: the counts should match closely.
    state.counters["mummy_searches"] = tl::bench::mummySearches(w) - searchesBefore;
    state.counters["raw_searches"] = static_cast<double>(chaser.searches()) - rawSearchesBefore;
    state.counters["idle_objects"] = static_cast<double>(state.range(0));
}

// A rendered frame of Level01 at 1280 x 720 beside a bare clear-and-present of the same window.
// Each iteration is one frame, after the warm-up; the reported time is the game's frame.
void Level01Rendered(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    auto game = startLevel(false);
    if (!game) {
        state.SkipWithError("Level01 did not start");
        return;
    }
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_Renderer* renderer = window ? SDL_GetRenderer(window) : nullptr;
    std::vector<double> frames, bare;
    auto both = [&] {
        auto t0 = Clock::now();
        game->frame(kFrame);
        auto t1 = Clock::now();
        if (renderer) {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            SDL_RenderPresent(renderer);
        }
        auto t2 = Clock::now();
        return std::pair{std::chrono::duration<double, std::micro>(t1 - t0).count(),
                         std::chrono::duration<double, std::micro>(t2 - t1).count()};
    };
    for (int f = 0; f < kWarmUp; ++f) both();
    for (auto _ : state) {
        const auto [game_us, bare_us] = both();
        frames.push_back(game_us);
        bare.push_back(bare_us);
        state.SetIterationTime(game_us / 1e6);
    }
    state.counters["frame_median_us"] = median(frames);
    state.counters["frame_p90_us"] = p90(frames);
    state.counters["bare_median_us"] = renderer ? median(bare) : 0;
    state.counters["ratio"] = renderer ? median(frames) / std::max(1.0, median(bare)) : 0;
}

BENCHMARK(Level01Frame)->Arg(0)->Arg(1000)->Arg(10000)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Level01Rendered)->Iterations(kFrames / 4)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
