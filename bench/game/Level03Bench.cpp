// One full game frame of Level03 headless with the mummy chasing and the scorpion robot roaming
// (every component, physics and navigation), beside the raw libraries doing that frame's physics
// and navigation work: a bare Box2D world of the same walls, props and bodies, and bare Detour
// agents on a mesh of the same cells less the same props, one chasing the player and one walking
// to the robot's target. The raw agents search a path only when their target leaves the path's
// end, as the engine's agents do. Each iteration is a frame, after the warm-up: the Time column is
// the engine's mean frame, the counters give the medians. Shares Level01Bench's main.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <sstream>

#include "TempDir.h"
#include "LevelFrame.h"
#include "app/Game.h"
#include "app/ScriptRunner.h"
#include "game/RawLevelPhysics.h"
#include "nav/RawNav.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "player/PlayerCanvas.h"
#include "Stats.h"

namespace {

using tl::bench::median;

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUp = 60, kFrames = 1200;
constexpr tl::Vec2 kGallery{22.5f, 14.5f};  // where the player walks, in the robot's way

// Level03 with the first treasure's sarcophagus opened (the mummy is loose) and the player back
// in the gallery, made invincible so that the measured frames stay the same kind of frame.
std::unique_ptr<tl::app::Game> startLevel03() {
    tl::app::Options o;
    o.headless = true;
    o.scene = "Level03";
    o.seed = 3;
    o.seedGiven = true;
    static const tl::test::TempDir dataDir("bench-level03");
    o.dataDir = dataDir.path;
    auto game = std::make_unique<tl::app::Game>(o);
    if (!game->ok()) return nullptr;
    tl::app::ScriptRunner runner(*game);
    std::istringstream in("wait 0.3\nteleport 22.5 19.5\nframes 2\ntap 22.5 21.5\nwait 4\nteleport 22.5 14.5\nframes 2\n");
    std::ostringstream out, err;
    runner.run(in, out, err);
    if (tl::GameObject* p = game->world().findWithTag("Player")) p->getComponent<tl::PlayerCanvas>()->invencible = true;
    return game;
}

using tl::bench::placeOf;
using tl::bench::walkAt;  // a square: in the gallery

void Level03Frame(benchmark::State& state) {
    auto game = startLevel03();
    if (!game) {
        state.SkipWithError("Level03 did not start");
        return;
    }
    tl::World& w = game->world();
    auto& input = w.system<tl::InputSystem>();
    tl::GameObject* robot = w.find("Escorpitron");
    tl::NavAgent* robotNav = robot ? robot->getComponent<tl::NavAgent>() : nullptr;
    if (!robotNav || !w.findWithTag("Mummy")) {
        state.SkipWithError("no robot or no loose mummy in Level03");
        return;
    }

    tl::bench::RawLevelPhysics raw(w, kGallery, {10, 20}, tl::Vec2{24, 16});
    const tl::NavGrid& grid = w.system<tl::NavigationSystem>().grid();
    auto mesh = tl::bench::rawBuild(grid, 0.35f, 20, w.system<tl::PhysicsSystem>().staticSolids());
    // The raw chaser walks at the mummy's own speed, whatever the level data tunes it to.
    const float mummySpeed = w.findWithTag("Mummy")->getComponent<tl::NavAgent>()->speed;
    tl::bench::RawChasers chaser(*mesh->mesh, mesh->polygons, {placeOf(w, "Mummy", {10, 20})}, mummySpeed, 0.9f, grid.cellSize);
    tl::bench::RawChasers roamer(*mesh->mesh, mesh->polygons, {robot->position().xy()}, 2.2f, 0.2f, grid.cellSize);

    std::vector<double> engine, bare, roaming, roamingBare;
    int f = 0;
    // One frame of each side; their lengths in ns.
    auto both = [&] {
        const tl::Vec2 d = walkAt(f++);
        input.setAxis("Horizontal", d.x);
        input.setAxis("Vertical", d.y);
        auto t0 = Clock::now();
        game->frame(kFrame);
        auto t1 = Clock::now();
        const tl::Vec2 target = placeOf(w, "Player", kGallery);
        const tl::Vec2 mummyAt = placeOf(w, "Mummy", {10, 20});
        const tl::Vec2 robotAt = robot->position().xy();
        const tl::Vec2 roamTo = robotNav->destination().xy();
        auto t2 = Clock::now();
        chaser.frame(target, kFrame);
        roamer.frame(roamTo, kFrame);
        raw.frame(d, mummyAt, robotAt);
        auto t3 = Clock::now();
        return std::pair{std::chrono::duration<double, std::nano>(t1 - t0).count(),
                         std::chrono::duration<double, std::nano>(t3 - t2).count()};
    };
    while (f < kWarmUp) both();
    for (auto _ : state) {
        const auto [e, r] = both();
        engine.push_back(e);
        bare.push_back(r);
        if (robotNav->enabled()) {  // the frames with the robot walking, apart
            roaming.push_back(e);
            roamingBare.push_back(r);
        }
        state.SetIterationTime(e / 1e9);
    }
    state.counters["engine_median_ns"] = median(engine);
    state.counters["raw_median_ns"] = median(bare);
    state.counters["ratio"] = median(engine) / std::max(1.0, median(bare));
    state.counters["roaming_engine_median_ns"] = median(roaming);
    state.counters["roaming_raw_median_ns"] = median(roamingBare);
    state.counters["roaming_frames"] = static_cast<double>(roaming.size());
    state.counters["mummy_loose"] = w.findWithTag("Mummy") ? 1 : 0;
}

BENCHMARK(Level03Frame)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
