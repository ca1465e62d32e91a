// Start-up of the real game, a fresh process each time: how long from starting the process to
// the end of Level01's first frame, and how long the frames are while sounds are still
// rendering. Cold: a fresh data folder, so every sound renders; warm: a second start on the
// same folder, so every sound comes from the cache. The raw side is this program started again
// as a bare SDL window that clears and presents once: the floor any windowed start stands on;
// and for the headless starts, the game's process doing nothing (--version).
// Windowed starts need a display (xvfb-run); their sound goes to SDL's dummy device, so the
// device side runs too. Headless starts show the engine's own part, without the window system.
//
// Each iteration is one start; the reported time is the first frame's distance from the start.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "Stats.h"

extern char** environ;

namespace {

using tl::bench::median;

std::string self;  // this program, for the bare start

std::int64_t steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Starts args[0] with args, stdout and stderr into /dev/null and SDL's dummy sound device;
// waits for it. Returns when it started (steady clock, ns), or nothing when it failed.
std::optional<std::int64_t> run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> env{"SDL_AUDIODRIVER=dummy"};
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "SDL_AUDIODRIVER=", 16) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const std::int64_t started = steadyNs();
    const int failed = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (failed) return std::nullopt;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return started;
}

struct Frame {
    std::int64_t endNs = 0;
    double ms = 0;
    int soundsPending = 0;
};

// The game's --frame-log: one JSON object a line with end_ns, ms and sounds_pending.
std::vector<Frame> readLog(const std::string& file) {
    std::vector<Frame> frames;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        Frame f;
        long long end = 0;
        if (std::sscanf(line.c_str(), "{\"frame\":%*d,\"end_ns\":%lld,\"ms\":%lf,\"sounds_pending\":%d}", &end, &f.ms,
                        &f.soundsPending) == 3) {
            f.endNs = end;
            frames.push_back(f);
        }
    }
    return frames;
}

// The first frame is the start itself (on a cold start it builds the navigation mesh): the
// frames while sounds render are those after it.
struct Start {
    double firstFrameMs = 0;     // from starting the process to the end of the first frame
    double longestWhileRendering = 0;  // the longest later frame while sounds were still rendering
    int framesWhileRendering = 0;
    std::vector<double> whileRendering, after;  // the later frames' lengths, ms, while and after
    double soundsDoneMs = -1;    // from the start to the first frame with no sound rendering
};

std::optional<Start> startGame(const std::string& dataDir, const std::string& log, int frames, bool headless) {
    std::vector<std::string> args{TOMBLIGHT_GAME, "--scene", "Level01", "--seed", "5", "--no-vsync", "--data-dir", dataDir,
                                  "--frames", std::to_string(frames), "--frame-log", log};
    if (headless) args.emplace_back("--headless");
    const auto started = run(args);
    if (!started) return std::nullopt;
    const std::vector<Frame> f = readLog(log);
    if (f.empty()) return std::nullopt;
    Start s;
    s.firstFrameMs = static_cast<double>(f.front().endNs - *started) / 1e6;
    for (const Frame& x : f) {
        if (x.soundsPending == 0 && s.soundsDoneMs < 0) s.soundsDoneMs = static_cast<double>(x.endNs - *started) / 1e6;
        if (&x == &f.front()) continue;
        (x.soundsPending ? s.whileRendering : s.after).push_back(x.ms);
        if (x.soundsPending == 0) continue;
        ++s.framesWhileRendering;
        s.longestWhileRendering = std::max(s.longestWhileRendering, x.ms);
    }
    return s;
}

// Frames enough for every sound to render on a cold start: a windowed frame takes milliseconds,
// a headless one microseconds.
int framesToRenderSounds(bool headless) { return headless ? 600 : 150; }

double bareMedianMs = 0;     // set by the bare start, which runs first
double processMedianMs = 0;  // set by the game's bare process start, which runs before the headless ones

void report(benchmark::State& state, const std::vector<Start>& starts) {
    std::vector<double> first, longest, during, done, whileRendering, after;
    for (const Start& s : starts) {
        first.push_back(s.firstFrameMs);
        longest.push_back(s.longestWhileRendering);
        during.push_back(s.framesWhileRendering);
        done.push_back(s.soundsDoneMs);
        whileRendering.insert(whileRendering.end(), s.whileRendering.begin(), s.whileRendering.end());
        after.insert(after.end(), s.after.begin(), s.after.end());
    }
    // The same frames once the sounds are there: what the frames while rendering compare with.
    state.counters["frame_while_rendering_median_ms"] = median(whileRendering);
    state.counters["frame_after_median_ms"] = median(after);
    state.counters["longest_frame_after_ms"] = after.empty() ? 0 : *std::max_element(after.begin(), after.end());
    state.counters["first_frame_ms"] = median(first);
    state.counters["longest_frame_while_rendering_ms"] = *std::max_element(longest.begin(), longest.end());
    state.counters["frames_while_rendering"] = median(during);
    state.counters["sounds_done_ms"] = median(done);
    if (bareMedianMs > 0) state.counters["ratio_to_bare"] = median(first) / bareMedianMs;
    if (processMedianMs > 0) state.counters["ratio_to_process"] = median(first) / processMedianMs;
}

bool needsDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY")) return false;
    state.SkipWithError("no display: run under xvfb-run");
    return true;
}

void BareSdlStart(benchmark::State& state) {
    if (needsDisplay(state)) return;
    tl::test::TempDir dir("bench-startup");
    std::vector<double> ms;
    for (auto _ : state) {
        const std::string log = dir.file("bare.log");
        const auto started = run({self, "--bare-start", log});
        const std::vector<Frame> f = readLog(log);
        if (!started || f.empty()) {
            state.SkipWithError("the bare start failed");
            return;
        }
        ms.push_back(static_cast<double>(f.front().endNs - *started) / 1e6);
        state.SetIterationTime(ms.back() / 1e3);
    }
    bareMedianMs = median(ms);
    state.counters["first_frame_ms"] = bareMedianMs;
}

// The headless starts' floor: the game's own process started, linked and ended, doing nothing
// (--version); the reported time is from the start to its end.
void GameProcessStart(benchmark::State& state) {
    std::vector<double> ms;
    for (auto _ : state) {
        const auto started = run({TOMBLIGHT_GAME, "--version"});
        if (!started) {
            state.SkipWithError("the game did not run");
            return;
        }
        ms.push_back(static_cast<double>(steadyNs() - *started) / 1e6);
        state.SetIterationTime(ms.back() / 1e3);
    }
    processMedianMs = median(ms);
    state.counters["process_ms"] = processMedianMs;
}

// Every start renders every sound: the frames while they render are what matters here.
void Level01ColdStart(benchmark::State& state, bool headless) {
    if (!headless && needsDisplay(state)) return;
    std::vector<Start> starts;
    for (auto _ : state) {
        tl::test::TempDir dir("bench-startup");
        const auto s = startGame(dir.path, dir.file("frames.log"), framesToRenderSounds(headless), headless);
        if (!s) {
            state.SkipWithError("the game did not start");
            return;
        }
        starts.push_back(*s);
        state.SetIterationTime(s->firstFrameMs / 1e3);
    }
    report(state, starts);
}

// Second starts on the folder of a first: every sound and the navigation mesh from the cache;
// with soundsCold, the rendered sounds are thrown away before each start (a new version of the
// game's music, say), so they render while the level runs.
void Level01WarmStart(benchmark::State& state, bool headless, bool soundsCold) {
    if (!headless && needsDisplay(state)) return;
    tl::test::TempDir dir("bench-startup");
    if (!startGame(dir.path, dir.file("frames.log"), framesToRenderSounds(headless), headless)) {
        state.SkipWithError("the first start failed");
        return;
    }
    std::vector<Start> starts;
    for (auto _ : state) {
        if (soundsCold) std::filesystem::remove_all(dir.file("cache/sounds"));
        const auto s = startGame(dir.path, dir.file("frames.log"), soundsCold ? framesToRenderSounds(headless) : 60, headless);
        if (!s) {
            state.SkipWithError("the game did not start");
            return;
        }
        starts.push_back(*s);
        state.SetIterationTime(s->firstFrameMs / 1e3);
    }
    report(state, starts);
}

BENCHMARK(BareSdlStart)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Level01ColdStart, windowed, false)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Level01WarmStart, windowed, false, false)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Level01WarmStart, windowed_sounds_cold, false, true)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(GameProcessStart)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Level01ColdStart, headless, true)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Level01WarmStart, headless, true, false)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// The raw side: a window, a renderer, one clear and present, and the time it ended.
int bareStart(const char* log) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1280, 720, 0);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, 0) : nullptr;
    if (!r) return 1;
    SDL_SetRenderDrawColor(r, 8, 8, 12, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    const std::int64_t end = steadyNs();
    FILE* f = std::fopen(log, "w");
    if (!f) return 1;
    std::fprintf(f, "{\"frame\":0,\"end_ns\":%lld,\"ms\":0,\"sounds_pending\":0}\n", static_cast<long long>(end));
    std::fclose(f);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--bare-start") == 0) return bareStart(argv[2]);
    self = std::filesystem::canonical("/proc/self/exe").string();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
