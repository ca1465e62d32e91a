// The animation module's costs, each beside the same work done without it:
// - AnimatorFrame: animators playing a walk cycle (four sprite frames, an alpha fade and a footstep
//   event per loop) stepped by the world, against a hand-written loop writing the same fields;
// - LoadController: reading a controller with inline clips, against nlohmann-json parsing it alone.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimLoader.h"
#include "platform/anim/AnimTypes.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace tl {

// Stands in for an image. The index is set only so that the four frames differ; both sides assign
// pointers to it and never read it.
struct BenchSprite {
    int index = 0;
};
// Placed before the unnamed namespace opens, because a specialisation must be declared in a
// namespace that encloses the primary template.
template <>
struct AssetKind<BenchSprite> {
    static constexpr const char* name = "benchsprite";
};

namespace {

constexpr int kAnimators = 500;
constexpr float kFrame = 1.0f / 60.0f;
// As a float, 0.4 widens to slightly more than 0.4 in double arithmetic, which is why rawStep has
// to clamp its frame index.
constexpr float kLength = 0.4f;  // four frames of 0.1 s

// The returned vector keeps every sprite alive for the whole benchmark, so swapping a walker's
// sprite in rawStep only moves reference counts and frees nothing.
std::vector<std::shared_ptr<const BenchSprite>> frames() {
    std::vector<std::shared_ptr<const BenchSprite>> out;
    for (int i = 0; i < 4; ++i) out.push_back(std::make_shared<const BenchSprite>(BenchSprite{i}));
    return out;
}

// The names registered here are the ones the clips use: the tracks "sprite" and "color.a", and the
// event op "Step". Renaming one means changing walkCycle and controllerText too.
struct Walker : Component {
    std::shared_ptr<const BenchSprite> sprite;
    Color color;
    int steps = 0;
    void Step() { ++steps; }
    static void describe(TypeBuilder<Walker>& t) {
        t.field("sprite", &Walker::sprite);
        t.field("color", &Walker::color);
        t.op("Step", &Walker::Step);
    }
};

// Keys and event must stay in step with the formulas in rawStep, or the two sides no longer do the
// same work. One controller serves all the animators.
std::shared_ptr<const AnimatorController> walkCycle(const std::vector<std::shared_ptr<const BenchSprite>>& sprites) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "walk";
    clip->length = kLength;
    clip->loop = true;
    // This reference is finished with before the next addTrack call, so it need not survive the
    // clip's track list growing.
    Track& frame = clip->addTrack({"", "Walker", "sprite"});
    for (int i = 0; i < 4; ++i) frame.key(0.1f * static_cast<float>(i), AssetKey::of(sprites[static_cast<std::size_t>(i)], "f"));
    clip->addTrack({"", "Walker", "color.a"}).key(0, 0.5f).key(0.2f, 1.0f);
    clip->addEvent(0.2f, "Step");
    auto c = std::make_shared<AnimatorController>();
    c->addState("Walk", clip);
    return c;
}

/// The same walk cycle written by hand, on the same components.
struct RawWalker {
    Walker* walker;
    // Seconds since the start, never wrapped to the clip length: the event test in rawStep
    // compares loop counts before and after the step.
    double time = 0;
};

void rawStep(std::vector<RawWalker>& all, const std::vector<std::shared_ptr<const BenchSprite>>& sprites, float dt) {
    for (RawWalker& w : all) {
        const double from = w.time;
        w.time += dt;
        const double t = std::fmod(w.time, static_cast<double>(kLength));
        // Each sprite lasts 0.1 s, so t = 0.25 gives 2.5 and picks sprite 2. The clamp covers the
        // very end of the loop, where t / 0.1 can come out a hair above 4 and would index past the
        // last sprite.
        w.walker->sprite = sprites[static_cast<std::size_t>(std::min(3.0, t / 0.1))];
        // Fades from 0.5 to 1 over the first 0.2 s, then holds: t = 0.1 gives 0.75.
        w.walker->color.a = t < 0.2 ? 0.5f + 0.5f * static_cast<float>(t / 0.2) : 1.0f;
        // The footstep falls at 0.2, 0.6, 1.0 and so on. Going from 0.19 to 0.207 takes the floor
        // from -1 to 0, so it fires once; a step that stays between two footsteps leaves the floor
        // unchanged.
        if (std::floor((from - 0.2) / kLength) != std::floor((w.time - 0.2) / kLength)) w.walker->Step();
    }
}

// Steps both sides in turn within each iteration, so they meet the same machine conditions. The
// plain world is never stepped; it only owns the components that the raw walkers point into, so it
// has to outlive them.
void AnimatorFrame(benchmark::State& state) {
    registerAnimTypes();
    TL_REGISTER(Walker);
    const auto sprites = frames();
    World engine;
    World plain;
    auto controller = walkCycle(sprites);
    std::vector<RawWalker> raw;
    for (int i = 0; i < kAnimators; ++i) {
        GameObject& o = engine.createObject("walker");
        o.addComponent<Walker>();
        o.addComponent<Animator>().controller = controller;
        raw.push_back({&plain.createObject("walker").addComponent<Walker>()});
    }
    engine.step(kFrame);  // first frame: starts and entries
    using Clock = std::chrono::steady_clock;
    double engineSeconds = 0, rawSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        engine.step(kFrame);
        const auto t1 = Clock::now();
        rawStep(raw, sprites, kFrame);
        // Makes the compiler treat the raw loop's writes as seen, so it can't drop them as dead
        // stores.
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        const double e = std::chrono::duration<double>(t1 - t0).count();
        engineSeconds += e;
        rawSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(e);
    }
    // Animator steps in total: 1000 iterations make 500,000, so 0.05 s of engine time comes to 100
    // ns each.
    const double n = static_cast<double>(state.iterations()) * kAnimators;
    state.counters["engine_ns_per_animator"] = engineSeconds * 1e9 / n;
    state.counters["raw_ns_per_animator"] = rawSeconds * 1e9 / n;
    state.counters["ratio"] = engineSeconds / rawSeconds;
}
// Manual time means only the span given to SetIterationTime, the engine's step, is reported and
// counted towards the run length; the raw half shows up in the counters alone.
BENCHMARK(AnimatorFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

/// A controller as the menus write them: three triggers, four states with inline clips.
std::string controllerText() {
    // States are joined with commas as they are added, the first without one. The transitions
    // further down name three of these states, so the two lists change together.
    std::string states;
    for (const char* name : {"Hidden", "FadeIn", "FadeOut", "Closing"})
        states += std::string(states.empty() ? "" : ",") + R"({"name": ")" + name +
                  R"(", "clip": {"length": 0.5, "tracks": [
            {"component": "Walker", "field": "color.a", "keys": [[0, 0], [0.25, 0.5], [0.5, 1]]},
            {"component": "Transform", "field": "scale", "keys": [[0, [1, 1, 1]], [0.5, [0, 0, 1]]]}],
            "events": [{"time": 0.5, "op": "Step"}]}})";
    return R"({"parameters": [{"name": "fade", "type": "trigger"}, {"name": "desfade", "type": "trigger"},
               {"name": "Activar", "type": "trigger"}],
               "states": [)" +
           states + R"(],
               "transitions": [{"from": "any", "to": "FadeIn", "when": [{"if": "fade"}]},
                               {"from": "any", "to": "FadeOut", "when": [{"if": "desfade"}]},
                               {"from": "any", "to": "Closing", "when": [{"if": "Activar"}]}]})";
}

void LoadController(benchmark::State& state) {
    registerAnimTypes();
    TL_REGISTER(Walker);
    const std::string text = controllerText();
    using Clock = std::chrono::steady_clock;
    double loadSeconds = 0, parseSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto loaded = parseAnimatorController(text, "menu.json", nullptr);
        const auto t1 = Clock::now();
        auto doc = nlohmann::json::parse(text, nullptr, true, true);
        const auto t2 = Clock::now();
        // Both results are marked as used after the last clock reading and are destroyed when the
        // iteration ends, so freeing them is in neither span.
        benchmark::DoNotOptimize(loaded.asset);
        benchmark::DoNotOptimize(doc);
        if (!loaded) state.SkipWithError(loaded.error.c_str());
        const double l = std::chrono::duration<double>(t1 - t0).count();
        loadSeconds += l;
        parseSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(l);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["load_us"] = loadSeconds * 1e6 / n;
    state.counters["json_parse_us"] = parseSeconds * 1e6 / n;
    // A ratio of summed times: 3 would mean that loading takes three times as long as parsing the
    // same text.
    state.counters["ratio"] = loadSeconds / parseSeconds;
}
BENCHMARK(LoadController)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tl

BENCHMARK_MAIN();
