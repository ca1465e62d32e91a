// Render cost of a frame of the lit 60x40 benchmark world, without and with the walls' shadows,
// beside a bare clear-and-present of the same window in the same run. Needs an X display: run
// under xvfb-run. In the frame benchmarks an iteration is a frame: the Time column is the mean
// frame, the counters give medians and the split.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

#include "BenchHud.h"
#include "BenchWorld.h"
#include "platform/core/System.h"
#include "platform/render/LightOccluder.h"
#include "platform/render/PointLight.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlGraphics.h"
#include "platform/render/Shadows.h"
#include "platform/render/SpriteSheet.h"
#include "platform/render/Window.h"

namespace tl::bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWarmUp = 60, kFrames = 1800;
constexpr float kFrame = 1.0f / 60;

/// The one window both benchmarks draw on (vsync off: we measure work, not the display).
Window& window() {
    static std::unique_ptr<Window> w = [] {
        auto made = Window::create({.title = "bench_render", .width = 1280, .height = 720, .vsync = false});
        if (!made) {
            std::fprintf(stderr, "bench_render needs a display (run it under xvfb-run): %s\n", SDL_GetError());
            std::exit(1);
        }
        return made;
    }();
    return *w;
}

struct Percentiles {
    double median, p90;
};
Percentiles percentiles(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[ms.size() * 9 / 10]};
}
double millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double bareMedian = 0;  // set by the bare benchmark, which runs first

// Each iteration is one clear-and-present, after the warm-up; the reported time is that frame.
void BM_BareClearPresent(benchmark::State& state) {
    SDL_Renderer* r = static_cast<SdlGraphics&>(window().graphics()).renderer();
    std::vector<double> ms;
    auto frame = [&] {
        const auto t0 = Clock::now();
        window().pumpEvents();
        SDL_SetRenderDrawColor(r, 8, 8, 12, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
        return millis(Clock::now() - t0);
    };
    for (int f = 0; f < kWarmUp; ++f) frame();
    for (auto _ : state) {
        ms.push_back(frame());
        state.SetIterationTime(ms.back() / 1e3);
    }
    const Percentiles p = percentiles(ms);
    bareMedian = p.median;
    state.counters["median_ms"] = p.median;
    state.counters["p90_ms"] = p.p90;
}

/// Notes the time when the render step starts and ends (systems run in creation order).
struct Stopwatch : System {
    explicit Stopwatch(World&) {}
    void render(World&) override { at = Clock::now(); }
    Clock::time_point at;
};
struct StopwatchEnd : Stopwatch {
    using Stopwatch::Stopwatch;
};

// Each iteration is one frame of the lit world (logic and drawing), after the warm-up; the
// reported time is that frame, the counters split it.
void litWorld(benchmark::State& state, bool shadows) {
    std::vector<double> renderMs, logicMs, frameMs;
    World world;
    Stopwatch& start = world.system<Stopwatch>();
    BenchWorld bw = BenchWorld::build(world, window().graphics(), TOMBLIGHT_SOURCE_DIR, shadows);
    RenderSystem& rs = world.system<RenderSystem>();
    StopwatchEnd& end = world.system<StopwatchEnd>();
    BenchHud hud(rs, rs.sprites().find("test/character#idle"), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    auto frame = [&] {
        const auto t0 = Clock::now();
        window().pumpEvents();
        bw.walk(kFrame);
        world.step(kFrame);
        return Clock::now() - t0;
    };
    for (int f = 0; f < kWarmUp; ++f) frame();
    for (auto _ : state) {
        const Clock::duration d = frame();
        renderMs.push_back(millis(end.at - start.at));
        frameMs.push_back(millis(d));
        logicMs.push_back(frameMs.back() - renderMs.back());
        state.SetIterationTime(std::chrono::duration<double>(d).count());
    }
    const RenderStats stats = rs.stats();
    state.counters["sprites_in_world"] = bw.sprites;
    state.counters["lights_in_world"] = bw.lights;
    state.counters["occluders_in_world"] = bw.occluders;
    const Percentiles r = percentiles(renderMs), l = percentiles(logicMs), f = percentiles(frameMs);
    state.counters["render_median_ms"] = r.median;
    state.counters["render_p90_ms"] = r.p90;
    state.counters["logic_median_ms"] = l.median;
    state.counters["frame_median_ms"] = f.median;
    state.counters["frame_p90_ms"] = f.p90;
    if (bareMedian > 0) state.counters["ratio_to_bare"] = r.median / bareMedian;
    state.counters["drawn_tiles"] = stats.tiles;
    state.counters["drawn_sprites"] = stats.sprites;
    state.counters["drawn_lights"] = stats.lights;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(static_cast<SdlGraphics&>(window().graphics()).renderer(), &info);
    state.SetLabel(std::string("renderer ") + (info.name ? info.name : "?"));
}

void BM_LitWorld60x40(benchmark::State& state) { litWorld(state, false); }
void BM_LitWorld60x40Shadowed(benchmark::State& state) { litWorld(state, true); }

/// The shadows' own share of a frame, without drawing: the lit areas of the lights the camera
/// sees, cut by the walls, as the light pass works them out along the walk. Each iteration is
/// one frame's shadow geometry, after the warm-up; the reported time is that work.
void BM_ShadowGeometry60x40(benchmark::State& state) {
    World world;
    BenchWorld bw = BenchWorld::build(world, window().graphics(), TOMBLIGHT_SOURCE_DIR, true);
    const std::vector<PointLight*> lights = world.findObjectsOfType<PointLight>();
    const std::vector<LightOccluder*> occluders = world.findObjectsOfType<LightOccluder>();
    const Vec2 halfView{9, 10.125f / 2};
    LitArea area;
    std::vector<OccluderShape> shapes;
    // One frame's geometry along the walk: its length and the triangles made.
    auto frame = [&] {
        bw.walk(kFrame);
        const Vec2 eye = bw.camera->position().xy();
        const auto t0 = Clock::now();
        shapes.clear();
        for (const LightOccluder* o : occluders) {
            const Vec2 c = o->gameObject().transformPoint(o->offset), h = o->size * 0.5f;
            shapes.push_back(OccluderShape::of({c - h, c + Vec2{h.x, -h.y}, c + h, c + Vec2{-h.x, h.y}}, o->faceDepth));
        }
        std::size_t made = 0;
        for (const PointLight* l : lights) {
            const Vec2 at = l->gameObject().position().xy();
            const Vec2 off{std::abs(at.x - eye.x), std::abs(at.y - eye.y)};
            if (off.x > halfView.x + l->radius || off.y > halfView.y + l->radius) continue;
            if (litArea(at, l->radius, l->sourceRadius, shapes, area)) made += area.indices.size() / 3;
        }
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(made);
        return std::pair{millis(t1 - t0) * 1000, made};
    };
    for (int f = 0; f < kWarmUp; ++f) frame();
    std::vector<double> us;
    double triangles = 0;
    for (auto _ : state) {
        const auto [took, made] = frame();
        us.push_back(took);
        triangles += static_cast<double>(made);
        state.SetIterationTime(took / 1e6);
    }
    const Percentiles p = percentiles(us);
    state.counters["median_us"] = p.median;
    state.counters["p90_us"] = p.p90;
    state.counters["triangles_per_frame"] = triangles / static_cast<double>(us.size());
    if (bareMedian > 0) state.counters["share_of_bare"] = p.median / 1000 / bareMedian;
}

/// Process CPU time in milliseconds: the renderer's worker threads included, so that a busy
/// machine's waits do not count.
double cpuMillis() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

/// The lit, shadowed frame and a bare clear-and-present taking turns frame by frame, so that
/// both see the same load of a shared machine; the ratio is of their medians.
// Each iteration is one lit, shadowed frame (logic and drawing) followed by a bare
// clear-and-present, after the warm-up: taking turns, both see the same load of a shared
// machine. The reported time is the lit frame; the ratio is of the two medians.
void BM_ShadowedBesideBare(benchmark::State& state) {
    SDL_Renderer* r = static_cast<SdlGraphics&>(window().graphics()).renderer();
    std::vector<double> litMs, bareMs, litCpu, bareCpu;
    World world;
    BenchWorld bw = BenchWorld::build(world, window().graphics(), TOMBLIGHT_SOURCE_DIR, true);
    RenderSystem& rs = world.system<RenderSystem>();
    BenchHud hud(rs, rs.sprites().find("test/character#idle"), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    auto pair = [&](bool keep) {
        const double c0 = cpuMillis();
        const auto t0 = Clock::now();
        window().pumpEvents();
        bw.walk(kFrame);
        world.step(kFrame);
        const double c1 = cpuMillis();
        const auto t1 = Clock::now();
        window().pumpEvents();
        SDL_SetRenderDrawColor(r, 8, 8, 12, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
        const double c2 = cpuMillis();
        const auto t2 = Clock::now();
        if (!keep) return 0.0;
        litMs.push_back(millis(t1 - t0));
        bareMs.push_back(millis(t2 - t1));
        litCpu.push_back(c1 - c0);
        bareCpu.push_back(c2 - c1);
        return litMs.back();
    };
    for (int f = 0; f < kWarmUp; ++f) pair(false);
    for (auto _ : state) state.SetIterationTime(pair(true) / 1e3);
    const double lit = percentiles(litMs).median, bare = percentiles(bareMs).median;
    const double litC = percentiles(litCpu).median, bareC = percentiles(bareCpu).median;
    state.counters["lit_median_ms"] = lit;
    state.counters["bare_median_ms"] = bare;
    state.counters["ratio"] = lit / bare;
    state.counters["lit_cpu_ms"] = litC;
    state.counters["bare_cpu_ms"] = bareC;
    state.counters["cpu_ratio"] = litC / bareC;
}

BENCHMARK(BM_BareClearPresent)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LitWorld60x40)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LitWorld60x40Shadowed)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShadowGeometry60x40)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShadowedBesideBare)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tl::bench

BENCHMARK_MAIN();
