/*
 * Tracks which keys are held and which changed this frame, and derives raw axes from them. press
 * and release update held_ and set a mark only on a real change; beginFrame clears the marks but
 * not held_. Axis keys are resolved to codes once, in setAxes.
 */
#include "platform/input/Keyboard.h"

#include <SDL_keyboard.h>

#include "platform/core/Log.h"

namespace tl {

Keyboard::Keyboard() {
    setAxes({{"Horizontal", {"Left", "A"}, {"Right", "D"}}, {"Vertical", {"Down", "S"}, {"Up", "W"}}});
}

std::optional<KeyCode> Keyboard::code(std::string_view name) {
    // SDL reads its default key map here, so this works before SDL_Init and without a window.
    std::string n(name);
    SDL_Keycode k = SDL_GetKeyFromName(n.c_str());
    if (k == SDLK_UNKNOWN) return std::nullopt;
    return static_cast<KeyCode>(k);
}

std::string Keyboard::name(KeyCode code) { return SDL_GetKeyName(static_cast<SDL_Keycode>(code)); }

// Replaces all axes. An unknown key name is logged and skipped, and the axis keeps its other keys.
void Keyboard::setAxes(const std::vector<AxisKeys>& axes) {
    axes_.clear();
    for (const AxisKeys& a : axes) {
        Axis axis{a.name, {}, {}};
        auto resolve = [&](const std::vector<std::string>& names, std::vector<KeyCode>& out) {
            for (const std::string& n : names) {
                if (auto k = code(n)) out.push_back(*k);
                else logError("input axis \"" + a.name + "\": \"" + n + "\" is not a key name");
            }
        };
        resolve(a.negative, axis.negative);
        resolve(a.positive, axis.positive);
        axes_.push_back(std::move(axis));
    }
}

std::optional<float> Keyboard::axis(std::string_view name) const {
    // Keys of one side do not add up: D with Right gives 1, and D with A gives 1 - 1 = 0.
    for (const Axis& a : axes_)
        if (a.name == name) return (anyHeld(a.positive) ? 1.0f : 0.0f) - (anyHeld(a.negative) ? 1.0f : 0.0f);
    return std::nullopt;
}

bool Keyboard::anyHeld(const std::vector<KeyCode>& keys) const {
    for (KeyCode k : keys)
        if (held(k)) return true;
    return false;
}

void Keyboard::beginFrame() {
    pressed_.clear();
    released_.clear();
}

void Keyboard::press(KeyCode k) {
    // insert reports false for a key already held, so a repeated key down is not a new press.
    if (held_.insert(k).second) pressed_.insert(k);
}

void Keyboard::release(KeyCode k) {
    if (held_.erase(k)) released_.insert(k);
}

void Keyboard::releaseAll() {
    // The marks must be set before held_ is cleared, or no key would read as released.
    for (KeyCode k : held_) released_.insert(k);
    held_.clear();
}

}  // namespace tl
