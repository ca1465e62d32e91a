/*
 * Queues device changes and applies them once per frame in input(), so that queries see one fixed
 * state until the next step. apply routes each change by its type to the keyboard, pointers,
 * controllers or an override. Axis and movement overrides last across frames and win over the
 * devices. Key names are resolved through a cache for queries, and once at binding time for
 * actions.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace tl {

InputSystem::InputSystem(World&) {
    // Escape fires both Cancel and Pause; on a controller the two are separate buttons.
    bindAction({"Submit", {"Return"}, {ControllerButton::A}});
    bindAction({"Cancel", {"Escape"}, {ControllerButton::B}});
    bindAction({"Pause", {"Escape"}, {ControllerButton::Start}});
}

void InputSystem::input(World&) {
    // Flags and one-frame marks are reset before the queue is applied; done afterwards, this would
    // wipe the new presses and focusLost_.
    actionsHeld_ = false;
    focusLost_ = false;
    keyboard_.beginFrame();
    pointers_.beginFrame();
    controllers_.beginFrame();
    // Feeding during the loop below (a callback of ours) would land in the next frame.
    std::vector<Change> changes;
    // The swap also empties queue_, so no change is applied twice.
    changes.swap(queue_);
    for (const Change& c : changes) apply(c);
}

void InputSystem::apply(const Change& change) {
    // One overload per alternative of Change; std::visit does not compile if a type has none.
    struct Visitor {
        InputSystem& in;
        void operator()(const KeyChange& c) const {
            if (c.down) in.keyboard_.press(c.code);
            else in.keyboard_.release(c.code);
        }
        void operator()(const AxisChange& c) const {
            // An empty value is how clearAxis arrives: it drops the override and the keys count
            // again.
            if (c.value) in.axisOverrides_[c.axis] = *c.value;
            else in.axisOverrides_.erase(c.axis);
        }
        void operator()(const PointerEvent& e) const { in.pointers_.apply(e); }
        void operator()(const DeviceChange& c) const {
            if (c.added) in.controllers_.connect(c.id);
            else in.controllers_.disconnect(c.id);
        }
        void operator()(const ButtonChange& c) const { in.controllers_.setButton(c.id, c.button, c.down); }
        void operator()(const StickChange& c) const { in.controllers_.setStick(c.id, c.value); }
        void operator()(const MovementChange& c) const { in.movementOverride_ = c.value; }
        void operator()(const ReleaseAll&) const {
            // Axis and movement overrides are left alone here, so an injected value survives the
            // loss of focus.
            in.focusLost_ = true;
            in.keyboard_.releaseAll();
            in.pointers_.releaseAll();
            in.controllers_.releaseAll();
        }
    };
    std::visit(Visitor{*this}, change);
}

// Failed names are cached too, as nullopt, which is why each is logged only once.
std::optional<KeyCode> InputSystem::lookUp(std::string_view key) const {
    std::string name(key);
    auto it = names_.find(name);
    if (it == names_.end()) {
        it = names_.emplace(name, Keyboard::code(key)).first;
        if (!it->second) logError("input: \"" + name + "\" is not a key name");
    }
    return it->second;
}

// Looks at the override first, then at the keys. An override therefore also works for a name that
// is no keyboard axis, without logging.
float InputSystem::getAxisRaw(std::string_view axis) const {
    if (auto it = axisOverrides_.find(std::string(axis)); it != axisOverrides_.end()) return it->second;
    if (auto v = keyboard_.axis(axis)) return *v;
    std::string name(axis);
    if (std::find(reported_.begin(), reported_.end(), name) == reported_.end()) {
        reported_.push_back(name);
        logError("input: there is no axis \"" + name + "\" (known: Horizontal, Vertical)");
    }
    return 0;
}

bool InputSystem::getKey(std::string_view key) const {
    auto k = lookUp(key);
    return k && keyboard_.held(*k);
}

bool InputSystem::getKeyDown(std::string_view key) const {
    auto k = lookUp(key);
    return k && keyboard_.pressed(*k);
}

bool InputSystem::getKeyUp(std::string_view key) const {
    auto k = lookUp(key);
    return k && keyboard_.released(*k);
}

void InputSystem::bindAction(ActionBinding binding) {
    std::vector<KeyCode> keys;
    for (const std::string& k : binding.keys) {
        // An unknown key is logged and left out; the action still works with its other keys and
        // buttons.
        if (auto code = Keyboard::code(k)) keys.push_back(*code);
        else logError("input action \"" + binding.action + "\": \"" + k + "\" is not a key name");
    }
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (actions_[i].action == binding.action) {
            // Both lists change at the same index, since actionPressed pairs actions_[i] with
            // actionKeys_[i].
            actions_[i] = std::move(binding);
            actionKeys_[i] = std::move(keys);
            return;
        }
    actions_.push_back(std::move(binding));
    actionKeys_.push_back(std::move(keys));
}

bool InputSystem::actionPressed(std::string_view action) const {
    // With no press at all in this frame the search through the bindings is skipped.
    if (actionsHeld_ || !anyPressed()) return false;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (actions_[i].action != action) continue;
        for (KeyCode k : actionKeys_[i])
            if (keyboard_.pressed(k)) return true;
        for (ControllerButton b : actions_[i].buttons)
            if (controllers_.pressed(b)) return true;
    }
    return false;
}

void InputSystem::keyDown(std::string_view key) {
    // An unknown name queues nothing.
    if (auto k = lookUp(key)) keyDown(*k);
}

void InputSystem::keyUp(std::string_view key) {
    if (auto k = lookUp(key)) keyUp(*k);
}

void InputSystem::setAxis(std::string_view axis, float value) {
    queue_.push_back(AxisChange{std::string(axis), std::clamp(value, -1.0f, 1.0f)});
}

void InputSystem::clearAxis(std::string_view axis) { queue_.push_back(AxisChange{std::string(axis), std::nullopt}); }

}  // namespace tl
