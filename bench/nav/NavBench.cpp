// Navigation on the benchmark world: one frame of two agents chasing the walking player, through
// the engine and through bare Detour in the same run; the mesh build, engine beside Recast; and
// a path query to a target far off the mesh, engine beside Detour.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "BenchWorld.h"
#include "RawNav.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavigationSystem.h"

namespace tl::bench {
namespace {

using Clock = std::chrono::steady_clock;

double nanos(Clock::time_point a, Clock::time_point b) {
    return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(b - a).count());
}

double percentile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
}

// A chaser as game code writes one: a new destination at the player every frame.
struct Chaser : Component {
    Ref<GameObject> player;
    NavAgent* agent = nullptr;
    float closest = 1e9f;  // shortest path left to the player seen
    void start() override { agent = gameObject().getComponent<NavAgent>(); }
    void update() override {
        if (agent->setDestination(player->position())) closest = std::min(closest, agent->remainingDistance());
    }
    bool reached() const { return closest <= agent->stoppingDistance; }
};

void NavigationFrame(benchmark::State& state) {
    const BenchWorld bw = BenchWorld::load();
    for (auto _ : state) {
        World world;
        NavigationSystem& nav = world.system<NavigationSystem>();
        if (!nav.build(bw.grid, BenchWorld::kAgentRadius)) state.SkipWithError(nav.lastError().c_str());
        GameObject& player = world.createObject("player");
        player.setPosition(bw.player(0));
        std::vector<Chaser*> chasers;
        for (Vec2 start : bw.agentStarts) {
            GameObject& o = world.createObject("agent");
            o.setPosition(start);
            NavAgent& a = o.addComponent<NavAgent>();
            a.speed = BenchWorld::kAgentSpeed;
            a.acceleration = 0;
            a.stoppingDistance = BenchWorld::kStoppingDistance;
            a.radius = BenchWorld::kAgentRadius;
            Chaser& c = o.addComponent<Chaser>();
            c.player = &player;
            chasers.push_back(&c);
        }
        // The raw agents walk the very mesh the engine built (the build is deterministic).
        std::string error;
        NavBuildSettings settings;
        settings.agentRadius = BenchWorld::kAgentRadius;
        const auto mesh = nav::NavMeshBuilder::build(bw.grid, settings, {}, error);
        RawChasers rawChasers(mesh->detour(), mesh->polygonCount(), bw.agentStarts, BenchWorld::kAgentSpeed,
                              BenchWorld::kStoppingDistance, bw.grid.cellSize);

        std::vector<double> engineNs, rawNs;
        for (int f = 0; f < BenchWorld::kWarmUpFrames + BenchWorld::kFrames; ++f) {
            const Vec2 target = bw.player(static_cast<float>(f) * BenchWorld::kFrame);
            player.setPosition(target);
            const auto t0 = Clock::now();
            world.step(BenchWorld::kFrame);
            const auto t1 = Clock::now();
            rawChasers.frame(target, BenchWorld::kFrame);
            const auto t2 = Clock::now();
            if (f < BenchWorld::kWarmUpFrames) continue;
            engineNs.push_back(nanos(t0, t1));
            rawNs.push_back(nanos(t1, t2));
        }
        const double engine = percentile(engineNs, 0.5), bare = percentile(rawNs, 0.5);
        state.SetIterationTime(engine * 1e-9);
        state.counters["engine_median_ns"] = engine;
        state.counters["engine_p90_ns"] = percentile(engineNs, 0.9);
        state.counters["raw_median_ns"] = bare;
        state.counters["raw_p90_ns"] = percentile(rawNs, 0.9);
        state.counters["ratio"] = engine / bare;
        state.counters["engine_reached"] =
            static_cast<double>(std::count_if(chasers.begin(), chasers.end(), [](Chaser* c) { return c->reached(); }));
        state.counters["raw_reached"] = rawChasers.reached();
        state.counters["closest_0"] = chasers[0]->closest;
        state.counters["closest_1"] = chasers[1]->closest;
    }
}

void MeshBuild(benchmark::State& state) {
    const BenchWorld bw = BenchWorld::load();
    for (auto _ : state) {
        World world;
        NavigationSystem& nav = world.system<NavigationSystem>();
        const auto t0 = Clock::now();
        const bool built = nav.build(bw.grid, BenchWorld::kAgentRadius);
        const auto t1 = Clock::now();
        const auto raw = rawBuild(bw.grid, BenchWorld::kAgentRadius, 20);
        const auto t2 = Clock::now();
        if (!built || !raw->mesh) state.SkipWithError("build failed");
        state.SetIterationTime(nanos(t0, t1) * 1e-9);
        state.counters["engine_ms"] = nanos(t0, t1) * 1e-6;
        state.counters["raw_ms"] = nanos(t1, t2) * 1e-6;
        state.counters["ratio"] = nanos(t0, t1) / nanos(t1, t2);
        state.counters["engine_polygons"] = static_cast<double>(nav.debugData().polygons.size());
        state.counters["raw_polygons"] = raw->polygons;
    }
}

// The mummy's path query when its target is off the mesh, farther and farther east of the world
// (distance 0: the target stands on the mesh). The engine beside bare Detour searching the
// target's polygon in a box the mesh's size; and, up to 1e4 units, beside Detour with the box
// widened from the target to reach the mesh, whose cost grows with the square of the distance.
void PathToFarTarget(benchmark::State& state) {
    const BenchWorld bw = BenchWorld::load();
    const float away = static_cast<float>(state.range(0));
    const Vec2 from = bw.agentStarts[0];
    const Vec2 to = away == 0 ? bw.player(0) : Vec2{static_cast<float>(bw.grid.width) + away, 20.5f};
    constexpr int kQueries = 200;
    for (auto _ : state) {
        World world;
        NavigationSystem& nav = world.system<NavigationSystem>();
        if (!nav.build(bw.grid, BenchWorld::kAgentRadius)) state.SkipWithError(nav.lastError().c_str());
        std::string error;
        NavBuildSettings settings;
        settings.agentRadius = BenchWorld::kAgentRadius;
        const auto mesh = nav::NavMeshBuilder::build(bw.grid, settings, {}, error);
        RawPathQuery raw(mesh->detour(), mesh->polygonCount());

        std::vector<double> engineNs, rawNs, widenedNs, nearNs;
        NavPath path;
        float rawLength = 0;
        for (int i = 0; i < kQueries; ++i) {
            const auto t0 = Clock::now();
            path = nav.findPath(from, to);
            const auto t1 = Clock::now();
            rawLength = raw.length(from, to, false);
            const auto t2 = Clock::now();
            engineNs.push_back(nanos(t0, t1));
            rawNs.push_back(nanos(t1, t2));
            const auto t3 = Clock::now();
            benchmark::DoNotOptimize(nav.nearestPoint(to));
            nearNs.push_back(nanos(t3, Clock::now()));
        }
        for (int i = 0; away <= 1e4f && i < 5; ++i) {
            const auto t0 = Clock::now();
            raw.length(from, to, true);
            widenedNs.push_back(nanos(t0, Clock::now()));
        }
        const double engine = percentile(engineNs, 0.5), bare = percentile(rawNs, 0.5);
        state.SetIterationTime(engine * 1e-9);
        state.counters["engine_median_ns"] = engine;
        state.counters["raw_median_ns"] = bare;
        state.counters["ratio"] = engine / bare;
        state.counters["engine_nearest_ns"] = percentile(nearNs, 0.5);
        if (!widenedNs.empty()) state.counters["raw_widened_median_ns"] = percentile(widenedNs, 0.5);
        // The same answer: the path ends at the mesh's east edge, as long as bare Detour's.
        state.counters["path_end_x"] = path.points.empty() ? -1 : path.points.back().x;
        state.counters["engine_length"] = path.length();
        state.counters["raw_length"] = rawLength;
    }
}

BENCHMARK(NavigationFrame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(MeshBuild)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(PathToFarTarget)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond)
    ->Arg(0)->Arg(3)->Arg(100)->Arg(10000)->Arg(1000000);

}  // namespace
}  // namespace tl::bench

BENCHMARK_MAIN();
