#pragma once
// A pressable button. A press on its rectangle holds it (pressed tint and scale while the
// pointer stays over it); releasing over it clicks: onClick's bindings run in order, then the
// code listeners. A controller or key action ("Submit", "Pause") named in inputAction clicks
// the topmost such button. Clicks are delivered in the input step, also while the time scale is 0.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Binding.h"
#include "platform/ui/Widget.h"

namespace tl::ui {

class Image;

class Button : public Widget {
public:
    bool interactable = true;
    /// Tints of the target image while held, and while not interactable (here or by a group).
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    /// Scale of the button while held.
    float pressedScale = 0.95f;
    /// The image that shows the tint; empty: the Image on this object, if any.
    Ref<Image> targetGraphic;
    std::vector<Binding> onClick;
    /// An input action that clicks this button (see InputSystem::bindAction); empty: none.
    std::string inputAction;
    /// The arrow keys and the d-pad may put the focus here (false for a level's own display).
    bool navigable = true;

    static void describe(TypeBuilder<Button>& t);

    /// Runs the click handlers (bindings, then listeners) now, whatever the state.
    void click();
    /// Adds a code handler, run after the bindings at each click; lives as long as the button.
    void addListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    /// A pointer holds the button and is over it.
    bool held() const { return pointer_ >= 0 && over_; }

    void laidOut(const UiNode& n) override;
    float visualScale() const override { return held() ? pressedScale : 1; }
    std::uint64_t layoutInputs() const override;
    Hit hit(const UiNode& n) const override { return interactable && n.interactable ? Hit::Take : Hit::None; }
    void pointerDown(const PointerInfo& p, const UiNode& n) override;
    void pointerDrag(const PointerInfo& p, const UiNode& n) override;
    void pointerUp(const PointerInfo& p, const UiNode& n) override;
    void onDisable() override;

private:
    Image* target() const;
    /// The rectangle without the press scale, so that pressing does not move the edge away.
    UiRect restingRect(const UiNode& n) const;
    std::vector<std::function<void()>> listeners_;
    int pointer_ = -1;
    bool over_ = false;
};

}  // namespace tl::ui
