#pragma once
// The input system: keyboard keys and raw axes, pointers (mouse and touch), game controllers and
// interface actions, read by game code during the frame.
//
// Devices never change state mid-frame. Feeding calls (from SdlInputSource in the game, or from
// tests and the scripted runner) only queue; the queue is applied, in order, in this system's
// input step at the start of the next frame. So "pressed this frame" holds for exactly one frame,
// and the same queue of calls always gives the same frames.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/core/System.h"
#include "platform/input/Controllers.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Pointers.h"

namespace tl {

/// An interface action ("Submit", "Cancel", "Pause") and the keys and controller buttons that fire it.
struct ActionBinding {
    std::string action;
    std::vector<std::string> keys;
    std::vector<ControllerButton> buttons;
};

class InputSystem : public System {
public:
    /// Created by World::system<InputSystem>(); lives as long as the world.
    explicit InputSystem(World&);

    /// Applies the queued device changes; the frame's input state then stays fixed.
    void input(World&) override;

    // Reading, at any point of the frame.
    /// Raw axis "Horizontal" or "Vertical": -1, 0 or 1 from the keys, or the injected value.
    /// An unknown axis reads 0 and is logged once.
    float getAxisRaw(std::string_view axis) const;
    /// Held now / pressed this frame / released this frame, by key name ("N", "Escape").
    /// A name that is not a key reads false and is logged once.
    bool getKey(std::string_view key) const;
    bool getKeyDown(std::string_view key) const;
    bool getKeyUp(std::string_view key) const;
    /// Controller movement (left stick past the dead zone, or the d-pad), each axis -1..1, y up.
    Vec2 movement() const { return movementOverride_ ? *movementOverride_ : controllers_.movement(); }
    const Controllers& controllers() const { return controllers_; }
    /// True in the frame one of the action's keys or buttons was pressed, unless the actions
    /// of this frame are held.
    bool actionPressed(std::string_view action) const;
    /// Some key or controller button went down this frame: without one, no action or key down
    /// reads true, and whoever asks many can stop at once.
    bool anyPressed() const { return keyboard_.anyPressed() || controllers_.anyPressed(); }
    /// The interface took this frame's presses (a modal panel is up): every actionPressed reads
    /// false until the next input step. Keys and buttons themselves still read as they are.
    void holdActions() { actionsHeld_ = true; }
    bool actionsHeld() const { return actionsHeld_; }
    /// Everything was released in this frame's input step (the window lost focus).
    bool focusLost() const { return focusLost_; }
    /// This frame's pointer changes in order, and the pointers down now.
    const std::vector<PointerEvent>& pointerEvents() const { return pointers_.events(); }
    const std::vector<Pointer>& pointersDown() const { return pointers_.down(); }

    // Settings.
    /// Replaces the raw axes' keys (defaults: arrows and WASD).
    void setAxes(const std::vector<AxisKeys>& axes) { keyboard_.setAxes(axes); }
    /// Adds or replaces an action's binding. Defaults: Submit = Return or A; Cancel = Escape or B;
    /// Pause = Escape or Start.
    void bindAction(ActionBinding binding);
    /// Stick deflection below which the stick reads as centred (default 0.2).
    void setDeadZone(float d) { controllers_.deadZone = d; }

    // Feeding: queued, applied at the next input step.
    void keyDown(std::string_view key);
    void keyUp(std::string_view key);
    void keyDown(KeyCode code) { queue_.push_back(KeyChange{code, true}); }
    void keyUp(KeyCode code) { queue_.push_back(KeyChange{code, false}); }
    /// Overrides a raw axis with a value (clamped to -1..1) until clearAxis.
    void setAxis(std::string_view axis, float value);
    void clearAxis(std::string_view axis);
    void pointerDown(int pointer, Vec2 screen) { queue_.push_back(PointerEvent{PointerPhase::Press, pointer, screen}); }
    void pointerMove(int pointer, Vec2 screen) { queue_.push_back(PointerEvent{PointerPhase::Drag, pointer, screen}); }
    void pointerUp(int pointer, Vec2 screen) { queue_.push_back(PointerEvent{PointerPhase::Release, pointer, screen}); }
    void controllerAdded(int id) { queue_.push_back(DeviceChange{id, true}); }
    void controllerRemoved(int id) { queue_.push_back(DeviceChange{id, false}); }
    void controllerButton(int id, ControllerButton b, bool down) { queue_.push_back(ButtonChange{id, b, down}); }
    /// Left stick, each axis -1..1, y up.
    void controllerStick(int id, Vec2 v) { queue_.push_back(StickChange{id, v}); }
    /// Overrides the controller movement (what the on-screen joystick follows) until cleared
    /// with nullopt; the scripted runner's joystick.
    void setMovement(std::optional<Vec2> v) { queue_.push_back(MovementChange{v}); }
    /// Releases every key, pointer and controller button (the window lost focus).
    void releaseAll() { queue_.push_back(ReleaseAll{}); }

private:
    struct KeyChange { KeyCode code; bool down; };
    struct AxisChange { std::string axis; std::optional<float> value; };
    struct DeviceChange { int id; bool added; };
    struct ButtonChange { int id; ControllerButton button; bool down; };
    struct StickChange { int id; Vec2 value; };
    struct ReleaseAll {};
    struct MovementChange { std::optional<Vec2> value; };
    using Change = std::variant<KeyChange, AxisChange, PointerEvent, DeviceChange, ButtonChange, StickChange, ReleaseAll,
                                MovementChange>;

    void apply(const Change& c);
    std::optional<KeyCode> lookUp(std::string_view key) const;

    Keyboard keyboard_;
    Pointers pointers_;
    Controllers controllers_;
    std::vector<Change> queue_;
    std::unordered_map<std::string, float> axisOverrides_;
    std::optional<Vec2> movementOverride_;
    bool actionsHeld_ = false;
    bool focusLost_ = false;
    std::vector<ActionBinding> actions_;
    std::vector<std::vector<KeyCode>> actionKeys_;  // actions_ keys, resolved
    mutable std::unordered_map<std::string, std::optional<KeyCode>> names_;  // key name cache
    mutable std::vector<std::string> reported_;                              // names logged once
};

}  // namespace tl
