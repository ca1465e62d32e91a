#pragma once
// A slider from minValue to maxValue. Pressing or dragging on its rectangle sets the value from
// the pointer's place along it. Every change of the value, by the player or by code through
// setValue, runs onValueChanged's bindings with the new value (a binding without its own
// argument receives it), then the code listeners. Setting the value it already has runs nothing.
// The fill and handle objects follow the value through their anchors.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Binding.h"
#include "platform/ui/Direction.h"
#include "platform/ui/Widget.h"

namespace tl::ui {

class Slider : public Widget {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    /// "LeftToRight", "RightToLeft", "BottomToTop" or "TopToBottom".
    std::string direction = "LeftToRight";
    /// Stretched from the start to the value; may be empty.
    Ref<GameObject> fillRect;
    /// Placed at the value; may be empty.
    Ref<GameObject> handleRect;
    std::vector<Binding> onValueChanged;

    static void describe(TypeBuilder<Slider>& t);

    float value() const { return value_; }
    /// Clamps (and rounds, with wholeNumbers), then notifies if the value changed.
    void setValue(float v);
    /// The same, without notifying (loading, resetting).
    void setValueWithoutNotify(float v);
    /// The value as 0..1 from minValue to maxValue.
    float normalizedValue() const;
    /// Adds a code handler, run after the bindings at each change; lives as long as the slider.
    void addListener(std::function<void(float)> fn) { listeners_.push_back(std::move(fn)); }

    void beforeLayout() override { follow(); }
    std::uint64_t layoutInputs() const override;
    Hit hit(const UiNode& n) const override { return interactable && n.interactable ? Hit::Take : Hit::None; }
    void pointerDown(const PointerInfo& p, const UiNode& n) override;
    void pointerDrag(const PointerInfo& p, const UiNode& n) override;
    void pointerUp(const PointerInfo& p, const UiNode& n) override;
    void onDisable() override { pointer_ = -1; }

private:
    float clamped(float v) const;
    /// The direction, or LeftToRight (logged once) when the data names none.
    Direction axis() const;
    void follow();
    void placeAt(const PointerInfo& p, const UiNode& n);

    float value_ = 0;
    int pointer_ = -1;
    std::vector<std::function<void(float)>> listeners_;
    mutable std::string reported_;  // the bad direction already logged
};

}  // namespace tl::ui
