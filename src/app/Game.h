#pragma once
// The running game: a window (or none), the world, the first scene, and the main loop.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "app/CommandLine.h"

namespace tl {
class World;
class Window;
class SdlInputSource;
}  // namespace tl

namespace tl::app {

class ScriptRecorder;

class Game {
public:
    /// Opens what the options ask for; check ok() before running.
    explicit Game(const Options& options);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    bool ok() const { return ok_; }
    /// The exit code of a game that did not start: 2 for a bad --scene, 1 otherwise.
    int failureCode() const { return badScene_ ? 2 : 1; }
    World& world() { return *world_; }
    /// Plays until the window closes (or, headless, for --frames frames); returns the exit code.
    int run();
    /// Steps one frame of the given real seconds, pumping the window's events first. While
    /// recording, a frame is 1/60 s and the recording notes it.
    void frame(float seconds);

    /// Where the assets are: "assets" under the working directory, else the source tree's.
    static std::string findAssets();

private:
    bool startScene();
    void startRecording(std::uint64_t seed);
    int runHeadless();
    bool quitRequested();
    int runWindowed();
    void step(float seconds);
    void logFrame(std::int64_t startNs);

    Options options_;
    std::unique_ptr<Window> window_;  // outlives the world, which draws into it
    std::unique_ptr<World> world_;
    std::unique_ptr<SdlInputSource> inputSource_;
    std::unique_ptr<ScriptRecorder> recorder_;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> frameLog_{nullptr, &std::fclose};
    long framesLogged_ = 0;
    bool ok_ = false;
    bool badScene_ = false;
};

}  // namespace tl::app
