// The save file: Save() and Load() of a 14-level record beside plain stdio writing and reading the
// same bytes, in the same run. Each benchmark's time is the engine's; the counters give the raw
// stdio time and the ratio engine / raw. Save() first reads and checks the file it replaces, then
// writes the new file and the old one as the backup, and flushes to the disk three times (file,
// backup, directory); the "nosync" benchmark shows the same file work with those flushes switched off.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/services/AppPaths.h"
#include "progress/DataManager.h"
#include "progress/PlayerDataCodec.h"
#include "progress/SaveFile.h"

namespace {

constexpr std::size_t kLevels = 14;
using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

/// A world with the game data of 14 won levels, saving into a fresh temporary directory.
struct Bench {
    std::string dir;
    tl::World world;
    tl::DataManager* dm = nullptr;
    std::vector<std::uint8_t> bytes;

    Bench() {
        char name[] = "/tmp/tl-bench-progress-XXXXXX";
        dir = ::mkdtemp(name);
        tl::AppPaths::setOverride(dir);
        dm = &world.createObject("GameData").addComponent<tl::DataManager>();
        for (std::size_t i = 0; i < kLevels; ++i)
            dm->levels.push_back(std::make_shared<tl::ScriptableLevels>(tl::ScriptableLevels{3, 2, 17}));
        dm->totalStars = 42;
        dm->Save();
        bytes = tl::PlayerDataCodec::encode(dm->playerData);
    }
    ~Bench() {
        tl::AppPaths::setOverride("");
        std::filesystem::remove_all(dir);
    }
    std::string raw() const { return dir + "/raw.gd"; }
};

void stdioWrite(const std::string& path, const std::vector<std::uint8_t>& bytes, bool sync) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    if (sync) {
        std::fflush(f);
        ::fsync(::fileno(f));
    }
    std::fclose(f);
}

std::size_t stdioRead(const std::string& path, std::vector<std::uint8_t>& into) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::size_t n = std::fread(into.data(), 1, into.size(), f);
    std::fclose(f);
    return n;
}

void report(benchmark::State& state, double engine, double raw, const char* rawName) {
    const double n = static_cast<double>(state.iterations());
    state.counters[rawName] = benchmark::Counter(raw / n * 1e6);
    state.counters["engine_us"] = benchmark::Counter(engine / n * 1e6);
    state.counters["ratio"] = benchmark::Counter(engine / raw);
}

void BM_Save(benchmark::State& state) {
    Bench b;
    double engine = 0, raw = 0, rawSync = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        b.dm->Save();
        const double e = seconds(t);
        t = Clock::now();
        stdioWrite(b.raw(), b.bytes, false);
        raw += seconds(t);
        t = Clock::now();
        stdioWrite(b.raw(), b.bytes, true);
        rawSync += seconds(t);
        engine += e;
        state.SetIterationTime(e);
    }
    report(state, engine, raw, "stdio_us");
    state.counters["stdio_fsync_us"] = benchmark::Counter(rawSync / static_cast<double>(state.iterations()) * 1e6);
    state.counters["ratio_vs_fsync"] = benchmark::Counter(engine / rawSync);
}
BENCHMARK(BM_Save)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SaveFileWriteNoSync(benchmark::State& state) {
    Bench b;
    const tl::SaveFile file(tl::DataManager::savePath());
    std::string error;
    double engine = 0, raw = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        file.write(b.dm->playerData, error, false);
        const double e = seconds(t);
        t = Clock::now();
        stdioWrite(b.raw(), b.bytes, false);
        raw += seconds(t);
        engine += e;
        state.SetIterationTime(e);
    }
    report(state, engine, raw, "stdio_us");
}
BENCHMARK(BM_SaveFileWriteNoSync)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Load(benchmark::State& state) {
    Bench b;
    stdioWrite(b.raw(), b.bytes, false);
    std::vector<std::uint8_t> buffer(b.bytes.size());
    double engine = 0, raw = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        b.dm->Load();
        const double e = seconds(t);
        t = Clock::now();
        benchmark::DoNotOptimize(stdioRead(b.raw(), buffer));
        raw += seconds(t);
        engine += e;
        state.SetIterationTime(e);
    }
    if (b.dm->totalStars != 42) state.SkipWithError("the load did not bring the progress back");
    report(state, engine, raw, "stdio_us");
}
BENCHMARK(BM_Load)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
