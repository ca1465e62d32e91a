#pragma once
// The interface system. In the input step (before any component steps, also while the time
// scale is 0) it lays out the canvases again if anything the layout reads changed, and routes this frame's pointer changes: a press over
// a widget that takes it (button, slider, joystick) or over a touch blocker is the interface's;
// any other press is a world press, handed to the world-press handler (the app wires it to the
// camera and the physics taps) and listed in worldPresses(). Input actions ("Submit", "Pause")
// click the topmost button bound to them. While a modal group is up (CanvasGroup.modal) only
// its widgets take presses and actions, no press reaches the world, and the frame's input
// actions are held from game code (also in the frame a press closes it). In the render step it
// draws every canvas over the world, as a RenderSystem overlay.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/System.h"
#include "platform/input/Pointers.h"
#include "platform/ui/Focus.h"
#include "platform/ui/FontCache.h"
#include "platform/ui/UiLayout.h"

namespace tl {
class InputSystem;
class RenderSystem;
class Graphics;
}  // namespace tl

namespace tl::ui {

/// A press that no widget took: the pointer and its screen position (pixels, top-left, y down).
struct WorldPress {
    int pointer = 0;
    Vec2 screen;
};

class UiSystem : public System {
public:
    /// Created by World::system<ui::UiSystem>(); creates the input and render systems first if
    /// they do not exist yet, so that it reads this frame's input and draws after the world.
    explicit UiSystem(World& world);
    ~UiSystem() override;

    void input(World&) override;

    /// The font file for every Text (default: DejaVuSans from fonts-dejavu-core).
    void setFontPath(std::string path) { fonts_.setPath(std::move(path)); }
    const std::string& fontPath() const { return fonts_.path(); }

    /// Called for each world press, in the input step, in the order of the presses.
    using WorldPressHandler = std::function<void(const WorldPress&)>;
    void setWorldPressHandler(WorldPressHandler h) { onWorldPress_ = std::move(h); }
    /// This frame's world presses, kept until the next input step.
    const std::vector<WorldPress>& worldPresses() const { return worldPresses_; }

    /// Lays the canvases out now for the current screen, changed or not (the frame lays them
    /// out by itself when something changed).
    const UiLayout& layoutNow();
    /// The layout as last laid out (by the input step, the drawing or a look-up).
    const UiLayout& layout() const { return layout_; }
    /// The widget a press at this screen point would go to, as laid out now; nullptr for the
    /// world or a blocker.
    Widget* widgetAt(Vec2 screen) const;
    /// The centre of an object's rectangle in screen pixels (y down), as laid out now; lets
    /// tests and the scripted runner press a widget by name.
    std::optional<Vec2> screenPointOf(const GameObject& o) const;
    /// A modal group is up, as laid out now.
    bool modalOpen() const {
        refresh();
        return layout_.modal() != nullptr;
    }
    /// The object is laid out, no widget group above it says non-interactable, and no modal
    /// group shuts it out: what a press or an action could reach. The layout is redone first.
    bool reachable(const GameObject& o);
    /// The object the keyboard and controller focus is on, while it shows; nullptr otherwise.
    GameObject* focused() const {
        refresh();
        focus_.settle(layout_);
        return focus_.focused();
    }

private:
    struct Hit {
        Widget* widget = nullptr;
        const UiNode* node = nullptr;
        bool blocked = false;
    };
    Hit hitAt(Vec2 ui) const;
    void route(const PointerEvent& e);
    /// Lays out again if anything the layout reads changed.
    void refresh() const;
    /// Nothing came this frame that the interface could act on: no pointer change, no key or
    /// button down, no controller whose stick could steer the focus.
    bool quiet() const;
    /// A button's input action was pressed this frame.
    bool actionPending() const;
    /// Clicks the buttons of this frame's actions; false when no button's action came.
    bool runActions(bool submitUsed);
    void draw(Graphics& g);
    float screenHeight() const;

    World& world_;
    InputSystem& input_;
    RenderSystem& render_;
    FontCache fonts_;
    mutable UiLayout layout_;  // laid out on demand, also by the const look-ups
    mutable Focus focus_;  // settled on demand, like the layout
    std::map<int, Ref<Widget>> captured_;  // pointer id -> the widget that took its press
    std::vector<WorldPress> worldPresses_;
    WorldPressHandler onWorldPress_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tl::ui
