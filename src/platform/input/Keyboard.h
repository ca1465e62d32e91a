#pragma once
// Keyboard state by key code: keys held, pressed and released this frame, and the raw axes.
// Key names are SDL's ("N", "Escape", "Space", "Return", "Left"), looked up without a device.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace tl {

using KeyCode = std::int32_t;

/// The keys that drive a raw axis: a negative key held gives -1, a positive one +1, both 0.
struct AxisKeys {
    std::string name;
    std::vector<std::string> negative, positive;
};

/// Owned by InputSystem; changed only in its input step.
class Keyboard {
public:
    /// "Horizontal" (Left/A, Right/D) and "Vertical" (Down/S, Up/W).
    Keyboard();

    /// The code of a key name, any letter case; nullopt when no key has that name.
    static std::optional<KeyCode> code(std::string_view name);
    /// SDL's name of a key code ("N", "Escape").
    static std::string name(KeyCode code);

    /// Replaces the axes; a key name that is not a key is logged (naming axis and key) and skipped.
    void setAxes(const std::vector<AxisKeys>& axes);
    /// -1, 0 or 1; nullopt for an axis that does not exist.
    std::optional<float> axis(std::string_view name) const;

    /// Forgets last frame's presses and releases.
    void beginFrame();
    void press(KeyCode k);
    void release(KeyCode k);
    /// Lets go of every held key (the window lost focus): each counts as released this frame.
    void releaseAll();

    bool held(KeyCode k) const { return held_.count(k) > 0; }
    bool pressed(KeyCode k) const { return pressed_.count(k) > 0; }
    bool anyPressed() const { return !pressed_.empty(); }
    bool released(KeyCode k) const { return released_.count(k) > 0; }

private:
    struct Axis {
        std::string name;
        std::vector<KeyCode> negative, positive;
    };
    bool anyHeld(const std::vector<KeyCode>& keys) const;

    std::vector<Axis> axes_;
    std::unordered_set<KeyCode> held_, pressed_, released_;
};

}  // namespace tl
