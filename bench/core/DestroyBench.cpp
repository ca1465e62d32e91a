// Destroying a large scene: the world's destroy step beside freeing as many plain heap objects
// held in a vector. Run at two sizes; a linear step costs ten times as much at ten times the size.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace {

struct Counter : tl::Component {
    float value = 0;
    void update() override { value += 1.0f; }
};

struct Plain {
    std::string name = "o";
    float value = 0;
};

void setRate(benchmark::State& state) {
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(state.range(0)) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Every root destroyed on its own, as a scene's objects are when it unloads or a check discards it.
void DestroyRoots(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<tl::World>();
        std::vector<tl::GameObject*> roots;
        for (long i = 0; i < state.range(0); ++i) {
            roots.push_back(&world->createObject("o"));
            roots.back()->addComponent<Counter>();
        }
        state.ResumeTiming();
        for (tl::GameObject* o : roots) world->destroy(*o);
        world->endFrame();
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    setRate(state);
}

// Every child of one parent destroyed on its own: the children's list shrinks one by one.
void DestroyChildren(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<tl::World>();
        tl::GameObject& parent = world->createObject("parent");
        std::vector<tl::GameObject*> children;
        for (long i = 0; i < state.range(0); ++i) {
            children.push_back(&world->createObject("o", &parent));
            children.back()->addComponent<Counter>();
        }
        state.ResumeTiming();
        for (tl::GameObject* o : children) world->destroy(*o);
        world->endFrame();
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    setRate(state);
}

// The raw cost: as many heap objects, each with one heap part, freed from a vector.
void RawFree(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<Plain>> all;
        for (long i = 0; i < state.range(0); ++i) all.push_back(std::make_unique<Plain>());
        std::vector<std::unique_ptr<Counter>> parts;
        for (long i = 0; i < state.range(0); ++i) parts.push_back(std::make_unique<Counter>());
        state.ResumeTiming();
        all.clear();
        parts.clear();
        benchmark::ClobberMemory();
    }
    setRate(state);
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);
}

BENCHMARK(DestroyRoots)->Apply(sizes);
BENCHMARK(DestroyChildren)->Apply(sizes);
BENCHMARK(RawFree)->Apply(sizes);

}  // namespace
