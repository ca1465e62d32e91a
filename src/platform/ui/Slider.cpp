/*
 * Keeps a value within a range and links it to a pointer and to two follower objects. Pointer
 * input goes through placeAt to setValue, the same path code uses, so limits and notification
 * apply to both. The followers are not touched at that moment: follow writes their anchors from
 * the current value when beforeLayout runs.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"

namespace tl::ui {

void Slider::describe(TypeBuilder<Slider>& t) {
    t.field("minValue", &Slider::minValue);
    t.field("maxValue", &Slider::maxValue);
    t.field("wholeNumbers", &Slider::wholeNumbers);
    t.field("interactable", &Slider::interactable);
    t.field("direction", &Slider::direction);
    t.field("fillRect", &Slider::fillRect);
    t.field("handleRect", &Slider::handleRect);
    t.field("onValueChanged", &Slider::onValueChanged);
    // Data sets the stored value directly, without notifying, as loading should.
    t.field("value", &Slider::value_);
}

float Slider::clamped(float v) const {
    // std::clamp needs its lower bound first, so sorting the ends lets a slider run from a larger
    // minValue to a smaller maxValue.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValueWithoutNotify(float v) { value_ = clamped(v); }

void Slider::setValue(float v) {
    v = clamped(v);
    // Compared after clamping, so setting 5 on a 0..1 slider already at 1 notifies nobody.
    if (v == value_) return;
    // Stored before the handlers run, so one that reads value() sees the new value, and one that
    // sets the same value again ends at the check above.
    value_ = v;
    callAll(onValueChanged, Arg{value_});
    // The count is taken first, so a listener added by a handler here is not called in this round.
    for (std::size_t i = 0, n = listeners_.size(); i < n; ++i) listeners_[i](value_);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // Also works for a reversed range: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25. The
    // clamp covers a stored value outside the range, which loaded data can set.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

Direction Slider::axis() const {
    if (auto d = parseDirection(direction)) return *d;
    if (reported_ != direction) {
        reported_ = direction;
        logError("Slider on " + gameObject().path() + ": direction \"" + direction + "\" is not " + kDirectionNames);
    }
    return Direction::LeftToRight;
}

// Combines what follow reads from this slider: direction, normalized value and the two targets.
// Using the normalized value means a change of minValue or maxValue that moves the handle counts
// too. Anything new that follow depends on belongs here as well.
std::uint64_t Slider::layoutInputs() const {
    std::uint64_t k = mixLayoutInput(std::hash<std::string>{}(direction), std::bit_cast<std::uint32_t>(normalizedValue()));
    k = mixLayoutInput(k, reinterpret_cast<std::uintptr_t>(fillRect.get()));
    return mixLayoutInput(k, reinterpret_cast<std::uintptr_t>(handleRect.get()));
}

void Slider::follow() {
    const Direction d = axis();
    const bool reverse = isReversed(d);
    const float t = normalizedValue();
    // Writes only the component along the slider's axis; the anchors across it keep their values.
    auto set = [&](Vec2& v, float f) { (isVertical(d) ? v.y : v.x) = f; };
    if (GameObject* fill = fillRect.get())
        if (auto* rt = fill->getComponent<RectTransform>()) {
            set(rt->anchorMin, reverse ? 1 - t : 0);
            set(rt->anchorMax, reverse ? 1 : t);
        }
    if (GameObject* handle = handleRect.get())
        if (auto* rt = handle->getComponent<RectTransform>()) {
            set(rt->anchorMin, reverse ? 1 - t : t);
            set(rt->anchorMax, reverse ? 1 - t : t);
        }
}

// Measures from the rectangle's left or bottom edge, then flips for a reversed direction: a press
// at 0.25 becomes 0.75, which is 7.5 on a 0..10 slider. A rectangle without length counts as 0
// before the flip.
void Slider::placeAt(const PointerInfo& p, const UiNode& n) {
    const Direction d = axis();
    const Vec2 size = n.rect.size();
    float t = isVertical(d) ? (size.y > 0 ? (p.position.y - n.rect.min.y) / size.y : 0)
                            : (size.x > 0 ? (p.position.x - n.rect.min.x) / size.x : 0);
    t = std::clamp(t, 0.0f, 1.0f);
    if (isReversed(d)) t = 1 - t;
    setValue(minValue + (maxValue - minValue) * t);
}

void Slider::pointerDown(const PointerInfo& p, const UiNode& n) {
    // The first finger keeps the slider until it lifts or the slider is disabled; other presses
    // are ignored.
    if (pointer_ >= 0) return;
    pointer_ = p.pointer;
    placeAt(p, n);
}

void Slider::pointerDrag(const PointerInfo& p, const UiNode& n) {
    // Checked on each drag because the slider can become non-interactable while held; the finger
    // keeps its claim meanwhile.
    if (p.pointer == pointer_ && interactable && n.interactable) placeAt(p, n);
}

void Slider::pointerUp(const PointerInfo& p, const UiNode&) {
    if (p.pointer == pointer_) pointer_ = -1;
}

}  // namespace tl::ui
