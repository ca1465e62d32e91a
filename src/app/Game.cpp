/*
 * Owns one run of the game, from window to shutdown. The constructor builds the window, then the
 * world, then loads the first scene, and returns early on failure, before ok_ takes the scene's
 * result. run picks a headless loop with a fixed frame time or a windowed loop on real time; both
 * advance the world through step, which also feeds the recorder. The destructor takes the parts
 * down in a set order, because they use one another.
 */
#include "app/Game.h"

#include <SDL.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <filesystem>

#include "app/DebugOverlay.h"
#include "app/GameSetup.h"
#include "app/ScriptRecorder.h"
#include "platform/core/Log.h"
#include "platform/audio/SoundRenderer.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/input/SdlInputSource.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/services/AppPaths.h"
#include "platform/services/Application.h"
#include "platform/services/Browser.h"
#include "platform/services/SystemLanguage.h"
#include "platform/ui/UiSystem.h"

namespace tl::app {

namespace {
constexpr float kFixedFrame = 1.0f / 60.0f;

// A given seed wins even when it is 0, which is why seedGiven is tested and not the value.
// Headless runs fall back to 1 so that they can be repeated.
std::uint64_t seedFrom(const Options& o) {
    if (o.seedGiven) return o.seed;
    if (o.headless) return 1;
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

std::int64_t steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

std::string Game::findAssets() {
    // Looked up from the working directory, so a local assets folder takes precedence over the
    // path set at build time.
    if (std::filesystem::is_directory("assets/scenes")) return "assets";
#ifdef TOMBLIGHT_ASSETS_DIR
    return TOMBLIGHT_ASSETS_DIR;
#else
    return "assets";
#endif
}

Game::Game(const Options& options) : options_(options) {
    if (!options.dataDir.empty()) AppPaths::setOverride(options.dataDir);
    SystemLanguage::setOverride(options.lang);  // every game sets it: an earlier game's choice does not linger
    if (!options.frameLog.empty()) {
        frameLog_.reset(std::fopen(options.frameLog.c_str(), "w"));
        if (!frameLog_) {
            logError("--frame-log: cannot write \"" + options.frameLog + "\": " + std::strerror(errno));
            return;
        }
    }
    WindowOptions wo;
    wo.headless = options.headless;
    wo.vsync = options.vsync;
    window_ = Window::create(wo);
    if (!window_) return;
    const std::uint64_t seed = seedFrom(options);  // once: a recording names the seed the world uses
    world_ = std::make_unique<World>(WorldOptions{seed, options.headless});
    if (!setUpWorld(*world_, findAssets())) return;
    if (!options.headless) {
        // The world is set up without graphics or input; only a windowed run connects them here,
        // and a headless one skips the whole block.
        world_->system<RenderSystem>().setGraphics(window_->graphics());
        inputSource_ = std::make_unique<SdlInputSource>(world_->system<InputSystem>());
        window_->addListener([this](const SDL_Event& e) { inputSource_->handle(e); });
        world_->system<Browser>().setProvider(std::make_unique<SdlBrowser>());
        installDebugOverlay(*world_);
        if (options.debugOverlay) world_->system<RenderSystem>().debugDraw().setEnabled(true);
        if (!options.record.empty()) startRecording(seed);
    }
    ok_ = startScene();
}

// A recording that cannot be written is logged and dropped, and the game goes on without it.
// Otherwise world presses pass through a handler that records the tap and then performs it, so
// what is written matches what physics receives. A press with no world point does neither.
void Game::startRecording(std::uint64_t seed) {
    recorder_ = std::make_unique<ScriptRecorder>(options_.record, seed, options_.scene);
    if (!recorder_->ok()) {
        logError("--record: cannot write \"" + options_.record + "\"");
        recorder_.reset();
        return;
    }
    World& w = *world_;
    w.system<ui::UiSystem>().setWorldPressHandler([this, &w](const ui::WorldPress& p) {
        if (auto point = worldPointOf(w, p.screen)) {
            recorder_->tap(*point);
            w.system<PhysicsSystem>().tapAt(*point);
        }
    });
}

Game::~Game() {
    // The input source was built on the world's input system and the renderer was given the
    // window's graphics, so the input source goes before the world and the world before the
    // window.
    recorder_.reset();
    inputSource_.reset();
    world_.reset();
    window_.reset();
    // The sounds still rendering store into this game's data folder: done before the game is,
    // so that whoever clears the folder next (a test, a fresh start) finds nobody writing there.
    soundRenderer().waitIdle();
    // Comes after the wait so that problems from the last sounds to finish are reported too.
    soundRenderer().reportProblems();
}

bool Game::startScene() {
    Scenes& scenes = world_->scenes();
    const std::string& wanted = options_.scene;
    int number = 0;
    auto [end, ec] = std::from_chars(wanted.data(), wanted.data() + wanted.size(), number);
    // The whole text must be a number to count as one: "3" is looked up by number, "3b" by name.
    // An empty string is handled first and means scene 0.
    const bool isNumber = ec == std::errc() && end == wanted.data() + wanted.size();
    std::optional<SceneInfo> first = wanted.empty() ? scenes.lookup(0)
                                     : isNumber     ? scenes.lookup(number)
                                                    : scenes.lookup(wanted);
    if (!first) {
        badScene_ = true;
        logError("--scene: \"" + options_.scene + "\" is not in the build list");
        return false;
    }
    if (first->number != 0) startGameData(*world_);  // the splash would have made it
    return world_->loadSceneNow(*first);
}

void Game::frame(float seconds) {
    // The clock is read only when a log is open; logFrame relies on this start for the frame's
    // length.
    const std::int64_t start = frameLog_ ? steadyNs() : 0;
    window_->pumpEvents();
    step(seconds);
    if (frameLog_) logFrame(start);
}

// One line a frame, flushed, so that whoever watches start-up can read it while the game runs
// and what it shows survives a game that is killed.
void Game::logFrame(std::int64_t startNs) {
    const std::int64_t end = steadyNs();
    // Frames are numbered from 0. The difference is in nanoseconds, so 16,700,000 is written as
    // 16.700 ms.
    std::fprintf(frameLog_.get(), "{\"frame\":%ld,\"end_ns\":%lld,\"ms\":%.3f,\"sounds_pending\":%d}\n", framesLogged_++,
                 static_cast<long long>(end), static_cast<double>(end - startNs) / 1e6, soundRenderer().counts().pending);
    std::fflush(frameLog_.get());
}

void Game::step(float seconds) {
    // A recorded game counts fixed frames, as its replay will.
    world_->step(recorder_ ? kFixedFrame : seconds);
    soundRenderer().reportProblems();  // a cache that cannot be written, said on this thread
    // Comes after the world's step, so the recorder sees the state that this frame produced.
    if (recorder_) recorder_->afterFrame(*world_);
}

bool Game::quitRequested() { return world_->system<Application>().quitRequested(); }

int Game::run() { return options_.headless ? runHeadless() : runWindowed(); }

int Game::runHeadless() {
    // Without a frame limit this runs until the game asks to quit.
    for (long f = 0; (!options_.frames || f < *options_.frames) && !quitRequested(); ++f) frame(kFixedFrame);
    return 0;
}

int Game::runWindowed() {
    auto last = std::chrono::steady_clock::now();
    for (long f = 0; !window_->closeRequested() && !quitRequested() && (!options_.frames || f < *options_.frames); ++f) {
        // The work of frame is repeated here because the minimized check has to fall between
        // pumping events and stepping.
        const std::int64_t start = frameLog_ ? steadyNs() : 0;
        window_->pumpEvents();
        auto now = std::chrono::steady_clock::now();
        if (window_->minimized()) {
            // Real time stops while nobody can see the game.
            window_->waitForEvent(100);
            // Moving last along keeps hidden time out of the next step; otherwise ten seconds
            // minimized would arrive as a single ten-second frame.
            last = std::chrono::steady_clock::now();
            continue;
        }
        step(std::chrono::duration<float>(now - last).count());
        toggleDebugOverlayOnKey(*world_);
        if (frameLog_) logFrame(start);
        // Uses the time read before the step, so the time spent stepping and drawing counts
        // towards the next frame's length and is not lost.
        last = now;
    }
    return 0;
}

}  // namespace tl::app
