#pragma once
// Writes what the player does in a windowed game as a script for the scripted runner, with the
// seed and scene on its first line, so any play can be replayed headless: the keyboard axes,
// the joystick, the keys the game reads, and taps on the world. A recorded game runs at a fixed
// 1/60 s of game time a frame, as the runner does.
#include <cstdint>
#include <fstream>
#include <string>

#include "platform/core/Math.h"

namespace tl {
class World;
}

namespace tl::app {

class ScriptRecorder {
public:
    ScriptRecorder(const std::string& path, std::uint64_t seed, const std::string& scene);
    bool ok() const { return bool(out_); }

    /// A tap on the world at this point, in the frame about to run.
    void tap(Vec2 world);
    /// After each frame: notes what changed in it.
    void afterFrame(World& world);
    /// Writes the frames still owed and closes the script.
    ~ScriptRecorder();

private:
    void line(const std::string& text);

    std::ofstream out_;
    long idle_ = 0;  // frames since the last line
    Vec2 axes_, joystick_;
};

}  // namespace tl::app
