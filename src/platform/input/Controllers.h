#pragma once
// Game controllers: buttons held, pressed and released this frame, and the movement vector
// from the left stick (with a radial dead zone) or the d-pad. Several may be connected.
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace tl {

enum class ControllerButton {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DPadUp, DPadDown, DPadLeft, DPadRight,
};
inline constexpr int kControllerButtonCount = 15;

/// "A", "B", "Start", "DPadUp"...
const char* controllerButtonName(ControllerButton b);
std::optional<ControllerButton> controllerButtonFromName(std::string_view name);

/// Owned by InputSystem; changed only in its input step.
class Controllers {
public:
    /// Stick deflection (0..1) below which the stick reads as centred.
    float deadZone = 0.2f;

    void beginFrame();
    /// Controllers are addressed by a device id; an unknown id connects a new controller.
    void connect(int id);
    /// Removes the controller; its held buttons count as released this frame.
    void disconnect(int id);
    void setButton(int id, ControllerButton b, bool down);
    /// Left stick, each axis -1..1, y up.
    void setStick(int id, Vec2 v);
    /// Lets go of every button and centres every stick (the window lost focus).
    void releaseAll();

    bool held(ControllerButton b) const;
    bool pressed(ControllerButton b) const;
    /// Some button of some controller went down this frame.
    bool anyPressed() const;
    bool released(ControllerButton b) const;
    /// The d-pad while one of its buttons is held (-1, 0, 1 per axis), otherwise the stick
    /// past the dead zone, rescaled to start from 0 and clamped to length 1. With several
    /// controllers, the strongest one counts.
    Vec2 movement() const;
    std::size_t count() const { return pads_.size(); }

private:
    struct Pad {
        int id = 0;
        Vec2 stick;
        std::array<bool, kControllerButtonCount> held{}, pressed{}, released{};
    };
    Pad& pad(int id);
    Vec2 movementOf(const Pad& p) const;
    bool any(ControllerButton b, std::array<bool, kControllerButtonCount> Pad::*set) const;

    std::vector<Pad> pads_;
    std::array<bool, kControllerButtonCount> releasedByRemoval_{};
};

}  // namespace tl
