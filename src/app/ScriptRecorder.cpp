#include "app/ScriptRecorder.h"

#include <iomanip>
#include <limits>
#include <sstream>

#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Joystick.h"

namespace tl::app {

namespace {
// The keys the game itself reads: development keys, pause, flash, torch, map, confirm, interact.
constexpr const char* kKeys[] = {"N", "M", "Escape", "Space", "E", "Tab", "Return", "F"};

std::string pair(const char* cmd, Vec2 v) {
    std::ostringstream s;
    // Every digit a float needs to read back as itself: a replay moves exactly as the play did.
    s << std::setprecision(std::numeric_limits<float>::max_digits10) << cmd << ' ' << v.x << ' ' << v.y;
    return s.str();
}
}  // namespace

ScriptRecorder::ScriptRecorder(const std::string& path, std::uint64_t seed, const std::string& scene) : out_(path) {
    out_ << "# tomblight --headless --seed " << seed << (scene.empty() ? "" : " --scene " + scene) << " --script "
         << path << "\n";
}

ScriptRecorder::~ScriptRecorder() {
    if (idle_ > 0) out_ << "frames " << idle_ << "\n";
    out_ << "dump\n";
}

void ScriptRecorder::line(const std::string& text) {
    if (idle_ > 0) out_ << "frames " << idle_ << "\n";
    idle_ = 0;
    out_ << text << "\n";
}

void ScriptRecorder::tap(Vec2 world) { line(pair("tap", world)); }

void ScriptRecorder::afterFrame(World& world) {
    auto& input = world.system<InputSystem>();
    const Vec2 axes{input.getAxisRaw("Horizontal"), input.getAxisRaw("Vertical")};
    if (axes != axes_) line(pair("axis", axes_ = axes));
    auto* stick = world.findObjectOfType<ui::Joystick>();
    const Vec2 held = stick && stick->held() ? stick->direction() : Vec2{};
    if (held != joystick_) line(pair("joystick", joystick_ = held));
    for (const char* key : kKeys)
        if (input.getKeyDown(key)) line(std::string("key ") + key);
    ++idle_;
}

}  // namespace tl::app
