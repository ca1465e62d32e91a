/*
 * Keeps the state of each connected pad and answers queries over all of them together. beginFrame
 * clears the one-frame press and release marks, so it has to run before the frame's changes are
 * fed in; held buttons and sticks last until changed. A button query is true if one pad matches,
 * while movement takes the strongest pad.
 */
#include "platform/input/Controllers.h"

#include <algorithm>
#include <cmath>

namespace tl {

namespace {
// The order must match ControllerButton, whose values index this table and are made from positions
// in it.
constexpr std::array<const char*, kControllerButtonCount> kNames = {
    "A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStick", "RightStick", "LeftShoulder", "RightShoulder",
    "DPadUp", "DPadDown", "DPadLeft", "DPadRight"};

std::size_t index(ControllerButton b) { return static_cast<std::size_t>(b); }
}  // namespace

const char* controllerButtonName(ControllerButton b) { return kNames[index(b)]; }

std::optional<ControllerButton> controllerButtonFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) return static_cast<ControllerButton>(i);
    return std::nullopt;
}

void Controllers::beginFrame() {
    for (Pad& p : pads_) {
        p.pressed.fill(false);
        p.released.fill(false);
    }
    releasedByRemoval_.fill(false);
}

// The reference points into pads_, so use it before another pad is added or removed.
Controllers::Pad& Controllers::pad(int id) {
    for (Pad& p : pads_)
        if (p.id == id) return p;
    pads_.push_back(Pad{id, {}, {}, {}, {}});
    return pads_.back();
}

void Controllers::connect(int id) { pad(id); }

void Controllers::disconnect(int id) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.id == id; });
    if (it == pads_.end()) return;
    // The pad's own marks vanish with it, so its held buttons are noted outside pads_ for
    // released() to find.
    for (std::size_t i = 0; i < it->held.size(); ++i)
        if (it->held[i]) releasedByRemoval_[i] = true;
    pads_.erase(it);
}

void Controllers::setButton(int id, ControllerButton b, bool down) {
    Pad& p = pad(id);
    std::size_t i = index(b);
    // Repeating the current state is no new press. Down and up within one frame leave both marks
    // set and held false.
    if (p.held[i] == down) return;
    p.held[i] = down;
    (down ? p.pressed : p.released)[i] = true;
}

void Controllers::setStick(int id, Vec2 v) {
    pad(id).stick = {std::clamp(v.x, -1.0f, 1.0f), std::clamp(v.y, -1.0f, 1.0f)};
}

void Controllers::releaseAll() {
    for (Pad& p : pads_) {
        p.stick = {};
        // Going through setButton also sets the released marks. The id exists already, so pads_
        // does not grow during the loop.
        for (std::size_t i = 0; i < p.held.size(); ++i)
            if (p.held[i]) setButton(p.id, static_cast<ControllerButton>(i), false);
    }
}

bool Controllers::any(ControllerButton b, std::array<bool, kControllerButtonCount> Pad::*set) const {
    for (const Pad& p : pads_)
        if ((p.*set)[index(b)]) return true;
    return false;
}

bool Controllers::held(ControllerButton b) const { return any(b, &Pad::held); }
bool Controllers::pressed(ControllerButton b) const { return any(b, &Pad::pressed); }
bool Controllers::anyPressed() const {
    for (const Pad& p : pads_)
        for (bool down : p.pressed)
            if (down) return true;
    return false;
}
bool Controllers::released(ControllerButton b) const {
    return any(b, &Pad::released) || releasedByRemoval_[index(b)];
}

Vec2 Controllers::movementOf(const Pad& p) const {
    auto on = [&](ControllerButton b) { return p.held[index(b)] ? 1.0f : 0.0f; };
    Vec2 pad{on(ControllerButton::DPadRight) - on(ControllerButton::DPadLeft),
             on(ControllerButton::DPadUp) - on(ControllerButton::DPadDown)};
    // Opposite directions cancel, so Left with Right gives 0 and the stick is read instead.
    if (pad.x != 0 || pad.y != 0) return pad;
    float length = p.stick.length();
    // The second test prevents a division by zero when deadZone is negative.
    if (length <= deadZone || length <= 0) return {};
    // Rescale so that movement starts from 0 at the dead zone's edge instead of jumping.
    float strength = std::min(1.0f, (length - deadZone) / std::max(1e-3f, 1.0f - deadZone));
    // With deadZone 0.2, a stick at (0.6, 0) has strength 0.4 / 0.8 = 0.5 and gives (0.5, 0).
    return p.stick / length * strength;
}

Vec2 Controllers::movement() const {
    Vec2 best;
    for (const Pad& p : pads_) {
        Vec2 m = movementOf(p);
        // The comparison is strict, so on a tie the pad listed first wins.
        if (m.length() > best.length()) best = m;
    }
    return best;
}

}  // namespace tl
