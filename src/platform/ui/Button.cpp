/*
 * Turns pointer events into clicks and shows the button's state through its image's tint. The
 * first pointer to press is remembered in pointer_ until it is released or the button is disabled,
 * and other pointers are ignored meanwhile. pointer_ and over_ together decide held(), which feeds
 * the tint, the scale and the layout inputs.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace tl::ui {

void Button::describe(TypeBuilder<Button>& t) {
    t.field("interactable", &Button::interactable);
    t.field("pressedColor", &Button::pressedColor);
    t.field("disabledColor", &Button::disabledColor);
    t.field("pressedScale", &Button::pressedScale);
    t.field("targetGraphic", &Button::targetGraphic);
    t.field("onClick", &Button::onClick);
    t.field("inputAction", &Button::inputAction);
    t.field("navigable", &Button::navigable);
}

Image* Button::target() const { return targetGraphic ? targetGraphic.get() : gameObject().getComponent<Image>(); }

UiRect Button::restingRect(const UiNode& n) const {
    const float s = visualScale();
    if (s == 1 || s == 0) return n.rect;
    // Undoes the scaling about the pivot: with pivot x 100 and scale 0.95, a shrunken edge at 5
    // goes back to 100 + (5 - 100) / 0.95 = 0.
    return {n.pivot + (n.rect.min - n.pivot) / s, n.pivot + (n.rect.max - n.pivot) / s};
}

void Button::click() {
    callAll(onClick);
    // A handler may add listeners; run the ones there were.
    for (std::size_t i = 0, n = listeners_.size(); i < n; ++i) listeners_[i]();
}

void Button::laidOut(const UiNode& n) {
    Image* image = target();
    if (!image) return;
    if (!interactable || !n.interactable) image->setStateTint(disabledColor);
    else if (held()) image->setStateTint(pressedColor);
    else image->setStateTint({1, 1, 1, 1});
}

// An Image added or removed is a change of the scene: the layout sees it without asking.
std::uint64_t Button::layoutInputs() const {
    const std::uint64_t k = mixLayoutInput(interactable, held());
    return mixLayoutInput(k, reinterpret_cast<std::uintptr_t>(targetGraphic.get()));
}

void Button::pointerDown(const PointerInfo& p, const UiNode&) {
    if (pointer_ >= 0) return;  // another finger holds it
    pointer_ = p.pointer;
    over_ = true;
}

void Button::pointerDrag(const PointerInfo& p, const UiNode& n) {
    if (p.pointer == pointer_) over_ = restingRect(n).contains(p.position);
}

void Button::pointerUp(const PointerInfo& p, const UiNode& n) {
    if (p.pointer != pointer_) return;
    // Decided before the hold is cleared, because restingRect depends on held() through
    // visualScale().
    const bool clicked = restingRect(n).contains(p.position) && interactable && n.interactable;
    pointer_ = -1;
    over_ = false;
    if (clicked) click();
}

void Button::onDisable() {
    // Drops the hold, so that a release arriving later does not click.
    pointer_ = -1;
    over_ = false;
    if (Image* image = target()) image->setStateTint({1, 1, 1, 1});
}

}  // namespace tl::ui
