// One physics frame of the benchmark world through the engine (World, PhysicsSystem, collider
// components, a walker and trigger counters), beside a bare Box2D world doing the same work.
// Each iteration is a full run of both: 60 warm-up frames, then 1800 timed frames of 1/60 s;
// the trigger counts cover the whole run (31 s of the loop from its start).
// Counters: median and 90th percentile ns per frame of each, the engine / raw median ratio,
// and the trigger begins and ends as proof of the same work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "physics/BenchWorld.h"
#include "physics/EngineScene.h"
#include "physics/RawScene.h"
#include "platform/physics/PhysicsTypes.h"

namespace tl::bench {
namespace {

constexpr int kWarmUp = 60;
constexpr int kTimed = 1800;

struct Run {
    std::vector<double> ns;
    int begins = 0, ends = 0;
};

// Runs frames [from, to) of a scene, timing those past the warm-up.
template <class Scene>
void frames(Scene& scene, int from, int to, Run& out) {
    for (int f = from; f < to; ++f) {
        const auto t0 = std::chrono::steady_clock::now();
        scene.frame();
        const auto t1 = std::chrono::steady_clock::now();
        if (f >= kWarmUp) out.ns.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count());
    }
    out.begins = scene.begins();
    out.ends = scene.ends();
    benchmark::DoNotOptimize(scene.player());
}

// Both worlds side by side, alternating every second of game time, so that whatever else the
// machine does weighs on both alike.
void runBoth(const BenchWorld& w, Run& engine, Run& raw) {
    EngineScene e(w);
    RawScene r(w);
    constexpr int kBlock = 60;
    for (int f = 0; f < kWarmUp + kTimed; f += kBlock) {
        const int to = std::min(f + kBlock, kWarmUp + kTimed);
        frames(e, f, to, engine);
        frames(r, f, to, raw);
    }
}

double percentile(std::vector<double> v, double p) {
    const auto k = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

void PhysicsFrame(benchmark::State& state) {
    registerPhysicsTypes();
    const BenchWorld w = loadBenchWorld(TOMBLIGHT_SOURCE_DIR "/bench/data/world-60x40.txt");
    Run engine, raw;
    for (auto _ : state) runBoth(w, engine, raw);
    const double em = percentile(engine.ns, 0.5), rm = percentile(raw.ns, 0.5);
    state.counters["engine_median_ns"] = em;
    state.counters["engine_p90_ns"] = percentile(engine.ns, 0.9);
    state.counters["raw_median_ns"] = rm;
    state.counters["raw_p90_ns"] = percentile(raw.ns, 0.9);
    state.counters["ratio"] = em / rm;
    state.counters["engine_begins"] = engine.begins;
    state.counters["engine_ends"] = engine.ends;
    state.counters["raw_begins"] = raw.begins;
    state.counters["raw_ends"] = raw.ends;
    state.counters["walls"] = static_cast<double>(w.walls.size());
    state.counters["triggers"] = static_cast<double>(w.triggers.size());
}

BENCHMARK(PhysicsFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace tl::bench

BENCHMARK_MAIN();
