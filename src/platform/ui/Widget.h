#pragma once
// Base of the interface's drawn and pressable components (Image, Text, Button, Slider,
// Joystick). UiSystem calls the hooks below; each says when. Widgets on inactive objects or
// disabled widgets get no calls.
#include <cstdint>
#include <vector>

#include "platform/core/GameObject.h"  // Component.h alone leaves Ref<GameObject> incomplete
#include "platform/ui/UiRect.h"

namespace tl::ui {

class Painter;

/// One laid-out interface object, as the last layout placed it.
struct UiNode {
    GameObject* object = nullptr;
    UiRect rect;
    /// The pivot in interface space: the object's world position.
    Vec2 pivot;
    /// Pixels per unit inside this object (canvas scale times the scales down to here).
    Vec2 scale{1, 1};
    /// The canvas's own pixels per unit (text is rasterised at this size).
    float canvasScale = 1;
    /// Opacity from the widget groups above, 0..1.
    float alpha = 1;
    /// No widget group above says non-interactable.
    bool interactable = true;
    /// Index of the parent's node in the layout, -1 for a canvas.
    int parent = -1;
};

/// Mixes a value into a layoutInputs summary.
inline std::uint64_t mixLayoutInput(std::uint64_t seed, std::uint64_t v) {
    return seed ^ (v + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

/// A pointer as a widget sees it: its id and its position in interface space.
struct PointerInfo {
    int pointer = 0;
    Vec2 position;
};

class Widget : public Component {
public:
    enum class Hit { None, Block, Take };

    /// When the layout reaches this object, before placing it and its children (a slider
    /// moves its fill and handle here).
    virtual void beforeLayout() {}
    /// After each layout (before presses are routed and before drawing).
    virtual void laidOut(const UiNode&) {}
    /// Multiplies the object's scale in the layout (press feedback); read during the layout.
    virtual float visualScale() const { return 1; }
    /// A summary of whatever else beforeLayout and laidOut read (a slider's value, a button's
    /// state): the layout runs again only when this, or anything else it reads, changed.
    virtual std::uint64_t layoutInputs() const { return 0; }
    /// In the render step, after the world, in hierarchy order.
    virtual void draw(Painter&, const UiNode&) {}

    /// Take: presses here go to this widget. Block: they go to the nearest widget above that
    /// takes them, or nowhere (a touch blocker). None: they pass to what lies below.
    virtual Hit hit(const UiNode&) const { return Hit::None; }
    /// A press taken by this widget also reaches the world as a tap.
    virtual bool passesPress() const { return false; }
    /// Pointer routing in the input step: the widget that took a press keeps that pointer
    /// until it is released.
    virtual void pointerDown(const PointerInfo&, const UiNode&) {}
    virtual void pointerDrag(const PointerInfo&, const UiNode&) {}
    virtual void pointerUp(const PointerInfo&, const UiNode&) {}
};

}  // namespace tl::ui
