// The largest level of the build list (the one with the most walkable cells), measured two ways.
// Its frame: one full headless game frame with all its enemies active (the mummy set loose by a
// treasure the player walked to and took, the scorpion robot roaming where the level has one),
// beside bare Box2D and Detour doing that frame's physics and navigation. Its load: from asking
// for the scene in a running game to the end of its first frame (objects built, sounds and
// sprites in hand, the navigation mesh built), beside a bare parse of the scene file and a bare
// Recast build of its cells. Shares Level01Bench's main.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include "TempDir.h"
#include "LevelFrame.h"
#include "app/Game.h"
#include "app/ScriptRunner.h"
#include "game/RawLevelPhysics.h"
#include "nav/RawNav.h"
#include "platform/core/World.h"
#include "platform/data/BuildList.h"
#include "platform/input/InputSystem.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "player/PlayerCanvas.h"
#include "Stats.h"

namespace {

using tl::bench::median;
using tl::bench::p90;

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUp = 60, kFrames = 1200, kLoads = 15;

double ns(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::nano>(b - a).count(); }

std::unique_ptr<tl::app::Game> startGame(const std::string& scene) {
    static const tl::test::TempDir dataDir("bench-largest");
    tl::app::Options o;
    o.headless = true;
    o.scene = scene;
    o.seed = 5;
    o.seedGiven = true;
    o.dataDir = dataDir.path;
    auto game = std::make_unique<tl::app::Game>(o);
    return game->ok() ? std::move(game) : nullptr;
}

std::string run(tl::app::ScriptRunner& runner, const std::string& script, int* code = nullptr) {
    std::istringstream in(script);
    std::ostringstream out, err;
    const int c = runner.run(in, out, err);
    if (code) *code = c;
    return out.str();
}

struct Level {
    std::string scene, file;
    int number = -1;
    std::size_t cells = 0;
};

// Every level from scene 3 on, each started to count its floor.
Level largestLevel() {
    Level best;
    auto first = startGame("Level01");
    if (!first) return best;
    tl::DataErrors errors;
    const std::vector<tl::BuildEntry> scenes = tl::loadBuildList("scenes/build.json", errors);
    first.reset();
    for (std::size_t n = 3; n < scenes.size(); ++n) {
        auto game = startGame(scenes[n].name);
        if (!game) continue;
        game->frame(kFrame);
        const tl::NavGrid& g = game->world().system<tl::NavigationSystem>().grid();
        const auto cells = std::size_t(std::count(g.walkable.begin(), g.walkable.end(), true));
        if (cells > best.cells) best = {scenes[n].name, scenes[n].file, int(n), cells};
    }
    return best;
}

// The player walks up to a treasure's sarcophagus and opens it (the next one when a closed door
// keeps it), takes the treasure, and is then made invincible so that every measured frame is
// the same kind of frame.
bool releaseTheMummy(tl::app::Game& game) {
    tl::app::ScriptRunner runner(game);
    run(runner, "wait 0.3\n");
    std::string error;
    const auto boxes = nlohmann::json::parse(runner.list("TreasureBox", error))["objects"];
    for (const auto& box : boxes) {
        std::ostringstream go;
        go << "walk-to " << box["x"].get<double>() << " " << box["y"].get<double>() << "\ntap " << box["x"].get<double>()
           << " " << box["y"].get<double>() << "\nwait 5\n";
        int code = 0;
        run(runner, go.str(), &code);
        if (code == 0 && game.world().findWithTag("Mummy")) break;
    }
    tl::GameObject* player = game.world().findWithTag("Player");
    if (!player || !game.world().findWithTag("Mummy")) return false;
    player->getComponent<tl::PlayerCanvas>()->invencible = true;
    return true;
}

using tl::bench::placeOf;
using tl::bench::walkAt;

void LargestLevelFrame(benchmark::State& state) {
    const Level level = largestLevel();
    auto game = level.number > 0 ? startGame(level.scene) : nullptr;
    if (!game || !releaseTheMummy(*game)) {
        state.SkipWithError("no level, or its mummy could not be set loose");
        return;
    }
    tl::World& w = game->world();
    auto& input = w.system<tl::InputSystem>();
    tl::GameObject* robot = w.find("Escorpitron");
    tl::NavAgent* robotNav = robot ? robot->getComponent<tl::NavAgent>() : nullptr;
    const tl::Vec2 far{-100, -100};  // the raw robot's place in a level without one
    const tl::Vec2 mummyStart = placeOf(w, "Mummy", far);
    tl::bench::RawLevelPhysics raw(w, placeOf(w, "Player", {}), mummyStart, robot ? robot->position().xy() : far);
    const tl::NavGrid& grid = w.system<tl::NavigationSystem>().grid();
    auto mesh = tl::bench::rawBuild(grid, 0.35f, 20, w.system<tl::PhysicsSystem>().staticSolids());
    const float mummySpeed = w.findWithTag("Mummy")->getComponent<tl::NavAgent>()->speed;
    tl::bench::RawChasers chaser(*mesh->mesh, mesh->polygons, {mummyStart}, mummySpeed, 0.9f, grid.cellSize);
    std::unique_ptr<tl::bench::RawChasers> roamer;
    if (robotNav) roamer = std::make_unique<tl::bench::RawChasers>(*mesh->mesh, mesh->polygons,
                                                                   std::vector<tl::Vec2>{robot->position().xy()}, 2.2f, 0.2f, grid.cellSize);

    std::vector<double> engine, bare;
    int f = 0;
    auto both = [&] {
        const tl::Vec2 d = walkAt(f++);
        input.setAxis("Horizontal", d.x);
        input.setAxis("Vertical", d.y);
        const auto t0 = Clock::now();
        game->frame(kFrame);
        const auto t1 = Clock::now();
        const tl::Vec2 player = placeOf(w, "Player", {});
        const tl::Vec2 mummyAt = placeOf(w, "Mummy", far);
        const tl::Vec2 robotAt = robot ? robot->position().xy() : far;
        const auto t2 = Clock::now();
        chaser.frame(player, kFrame);
        if (roamer) roamer->frame(robotNav->destination().xy(), kFrame);
        raw.frame(d, mummyAt, robotAt);
        const auto t3 = Clock::now();
        return std::pair{ns(t0, t1), ns(t2, t3)};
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
    state.SetLabel(level.scene);
    // Both chasers search only when the quarry leaves the path's end: the counts should match closely.
    state.counters["mummy_searches"] = tl::bench::mummySearches(w) - searchesBefore;
    state.counters["raw_searches"] = static_cast<double>(chaser.searches()) - rawSearchesBefore;
    state.counters["cells"] = double(level.cells);
    state.counters["engine_median_ns"] = median(engine);
    state.counters["engine_p90_ns"] = p90(engine);
    state.counters["raw_median_ns"] = median(bare);
    state.counters["ratio"] = median(engine) / std::max(1.0, median(bare));
    state.counters["mummy_loose"] = w.findWithTag("Mummy") ? 1 : 0;
    state.counters["robot"] = robot ? 1 : 0;
}

// The raw side of a load: the scene file read and parsed, its walkable cells taken from the map's
// rows and legend, and a Recast build of them at the engine's resolution.
double rawLoad(const std::string& file) {
    const auto t0 = Clock::now();
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const auto scene = nlohmann::json::parse(text.str(), nullptr, true, /*ignore_comments*/ true);
    const auto& layout = scene["layout"];
    std::vector<std::string> rows;
    for (const auto& r : layout["rows"]) rows.push_back(r.get<std::string>());
    std::string floor;
    for (const auto& [symbol, tile] : layout["legend"].items())
        if (tile.value("tile", "") != "wall") floor += symbol;
    std::string error;
    const auto grid = tl::NavGrid::fromRows(rows, floor, error);
    auto mesh = grid ? tl::bench::rawBuild(*grid, 0.35f, 20) : nullptr;
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(mesh.get());
    return ns(t0, t1);
}

void LargestLevelLoad(benchmark::State& state) {
    const Level level = largestLevel();
    auto game = level.number > 0 ? startGame(level.scene) : nullptr;
    if (!game) {
        state.SkipWithError("no level");
        return;
    }
    tl::World& w = game->world();
    std::vector<double> engine, bare;
    std::size_t polygons = 0;
    for (int i = 0; i < kLoads; ++i) {
        const auto t0 = Clock::now();
        w.scenes().load(level.number);
        game->frame(kFrame);  // the load happens at the end of this frame
        game->frame(kFrame);  // the new scene's first frame builds its mesh
        const auto t1 = Clock::now();
        engine.push_back(ns(t0, t1));
        polygons = w.system<tl::NavigationSystem>().hasMesh() ? 1 : 0;
        bare.push_back(rawLoad(tl::app::Game::findAssets() + "/" + level.file));
    }
    for (auto _ : state) benchmark::DoNotOptimize(engine.size());
    state.SetLabel(level.scene);
    state.counters["engine_median_ns"] = median(engine);
    state.counters["raw_median_ns"] = median(bare);
    state.counters["ratio"] = median(engine) / std::max(1.0, median(bare));
    state.counters["mesh_built"] = double(polygons);
}

BENCHMARK(LargestLevelFrame)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(LargestLevelLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
