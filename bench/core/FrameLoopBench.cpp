// The frame loop's cost per component step, beside a plain loop over the same objects calling
// the same function.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace {

constexpr int kComponents = 10000;

struct Counter : tl::Component {
    float value = 0;
    void update() override { value += 1.0f; }
};

void EngineFrame(benchmark::State& state) {
    tl::World world;
    for (int i = 0; i < kComponents; ++i) world.createObject("o").addComponent<Counter>();
    world.step(1.0f / 60);  // starts
    for (auto _ : state) world.step(1.0f / 60);
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(kComponents) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The raw cost: the same components, owned the same way, stepped by a plain loop.
void RawLoop(benchmark::State& state) {
    tl::World world;
    std::vector<tl::Component*> all;
    for (int i = 0; i < kComponents; ++i) all.push_back(&world.createObject("o").addComponent<Counter>());
    for (auto _ : state) {
        for (tl::Component* c : all) c->update();
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(kComponents) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(EngineFrame);
BENCHMARK(RawLoop);

}  // namespace

BENCHMARK_MAIN();
