/*
 * Moves a focus among the buttons and sliders of a layout and lets Submit click the focused
 * button. step reads a direction, repairs a focus that is out of reach, then moves it or changes a
 * slider, and handles Submit last. Nodes are looked up afresh through nodeOf, since only the
 * widget is kept between calls. shown_ is separate from focus_: hiding the frame does not by
 * itself forget the widget.
 */
#include "platform/ui/Focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Slider.h"

namespace tl::ui {

namespace {

constexpr float kStickEdge = 0.5f;  // a stick counts as a step once past half way

Vec2 along(float dx, float dy) { return {dx, dy}; }

}  // namespace

// out is written only on success. A usable button on the object wins over a slider.
bool Focus::candidate(const UiLayout& layout, const UiNode& n, Widget*& out) const {
    if (!n.interactable || !layout.reachable(n)) return false;
    for (Button* b : n.object->getComponents<Button>())
        if (b->enabled() && b->interactable && b->navigable) return out = b, true;
    for (Slider* s : n.object->getComponents<Slider>())
        if (s->enabled() && s->interactable) return out = s, true;
    return false;
}

const UiNode* Focus::nodeOf(const UiLayout& layout) const {
    if (!focus_) return nullptr;
    const UiNode* n = layout.find(&focus_->gameObject());
    Widget* w = nullptr;
    // The widget must still be the one candidate picks for its object; a disabled one gives null.
    return n && candidate(layout, *n, w) && w == focus_.get() ? n : nullptr;
}

GameObject* Focus::focused() const { return shown_ && focus_ ? &focus_->gameObject() : nullptr; }

Widget* Focus::firstIn(const UiLayout& layout) const {
    // Reading order: the highest row first, then from the left.
    Widget* best = nullptr;
    Vec2 at;
    for (const UiNode& n : layout.nodes()) {
        Widget* w = nullptr;
        if (!candidate(layout, n, w)) continue;
        const Vec2 c = n.rect.center();
        // Centres at most 1 unit apart in height count as one row: (100, 499.5) beats (300, 500)
        // because it is further left.
        if (!best || c.y > at.y + 1 || (std::abs(c.y - at.y) <= 1 && c.x < at.x)) best = w, at = c;
    }
    return best;
}

Widget* Focus::next(const UiLayout& layout, const UiNode& from, Dir d) const {
    const Vec2 o = from.rect.center();
    const Vec2 axis = d == Dir::Up ? along(0, 1) : d == Dir::Down ? along(0, -1) : d == Dir::Left ? along(-1, 0) : along(1, 0);
    Widget* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const UiNode& n : layout.nodes()) {
        Widget* w = nullptr;
        if (&n == &from || !candidate(layout, n, w)) continue;
        const Vec2 v = n.rect.center() - o;
        const float ahead = v.x * axis.x + v.y * axis.y;
        if (ahead <= 1) continue;
        const float aside = std::abs(v.x * axis.y - v.y * axis.x);
        // A widget 100 ahead and in line scores 100; one 60 ahead and 40 aside scores 60 + 80 =
        // 140 and loses.
        const float score = ahead + 2 * aside;  // straight ahead beats a nearer one off to the side
        if (score < bestScore) bestScore = score, best = w;
    }
    return best;
}

std::optional<Focus::Dir> Focus::direction(InputSystem& input) {
    const Controllers& pads = input.controllers();
    if (input.anyPressed()) {  // most frames nothing went down
        if (input.getKeyDown("Up")) return Dir::Up;
        if (input.getKeyDown("Down")) return Dir::Down;
        if (input.getKeyDown("Left")) return Dir::Left;
        if (input.getKeyDown("Right")) return Dir::Right;
        if (pads.pressed(ControllerButton::DPadUp)) return Dir::Up;
        if (pads.pressed(ControllerButton::DPadDown)) return Dir::Down;
        if (pads.pressed(ControllerButton::DPadLeft)) return Dir::Left;
        if (pads.pressed(ControllerButton::DPadRight)) return Dir::Right;
    }
    // The stick steps once each time it is pushed past half way.
    const Vec2 m = pads.held(ControllerButton::DPadUp) || pads.held(ControllerButton::DPadDown) ||
                           pads.held(ControllerButton::DPadLeft) || pads.held(ControllerButton::DPadRight)
                       ? lastMove_
                       : pads.movement();
    // While a d-pad button is held, m equals lastMove_, so no crossing is seen.
    const Vec2 was = lastMove_;
    lastMove_ = m;
    // Going from 0.3 to 0.6 counts; 0.6 to 0.9 does not, and the stick must fall below 0.5 before
    // it counts again.
    auto crossed = [](float now, float before) { return std::abs(now) >= kStickEdge && std::abs(before) < kStickEdge; };
    if (std::abs(m.y) >= std::abs(m.x) && crossed(m.y, was.y)) return m.y > 0 ? Dir::Up : Dir::Down;
    if (crossed(m.x, was.x)) return m.x > 0 ? Dir::Right : Dir::Left;
    return std::nullopt;
}

Focus::Step Focus::step(const UiLayout& layout, InputSystem& input) {
    if (!input.pointerEvents().empty()) shown_ = false;
    const std::optional<Dir> d = direction(input);
    const UiNode* at = nodeOf(layout);
    if (!at) focus_ = shown_ ? Ref<Widget>(firstIn(layout)) : Ref<Widget>();
    at = nodeOf(layout);
    if (d) {
        // The first direction only shows the focus and moves nothing; a hidden focus still in
        // reach appears where it was.
        if (!shown_ || !at) {
            shown_ = true;
            if (!at) focus_ = Ref<Widget>(firstIn(layout));
        } else if (auto* s = dynamic_cast<Slider*>(focus_.get()); s && (*d == Dir::Left || *d == Dir::Right)) {
            // With a range of 0 to 5 each step is 0.5. Up and down go on to the next widget
            // instead.
            const float step = (s->maxValue - s->minValue) / 10 * (*d == Dir::Right ? 1.0f : -1.0f);
            s->setValue(s->value() + step);
        } else if (Widget* w = next(layout, *at, *d)) {
            focus_ = Ref<Widget>(w);
        }
    }
    const Step none{false, d.has_value()};
    // Looked up again because the focus may have moved above; Submit then goes to the new widget.
    if (!shown_ || !nodeOf(layout) || !input.actionPressed("Submit")) return none;
    if (auto* b = dynamic_cast<Button*>(focus_.get())) {
        b->click();
        return {true, none.steered};
    }
    return none;
}

void Focus::settle(const UiLayout& layout) {
    if (shown_ && !nodeOf(layout)) focus_ = Ref<Widget>(firstIn(layout));
}

void Focus::draw(Painter& p, const UiLayout& layout) const {
    if (!shown_) return;
    const UiNode* n = nodeOf(layout);
    if (!n) return;
    const Rect r = p.toScreen(n->rect);
    // At canvas scale 1, t is 4 and gap is 6: the dark frame covers 4 to 10 outside the widget and
    // the light one 5 to 9, which leaves a dark rim of 1 on both sides.
    const float t = std::max(2.0f, 4 * n->canvasScale), gap = std::max(2.0f, 6 * n->canvasScale);
    auto frame = [&](float out, float width, Color c) {
        const Rect o{r.x - out, r.y - out, r.w + 2 * out, r.h + 2 * out};
        p.graphics().fillRect({o.x, o.y, o.w, width}, c);
        p.graphics().fillRect({o.x, o.y + o.h - width, o.w, width}, c);
        // The sides stop short of the top and bottom strips, so the translucent colour is not laid
        // twice at the corners.
        p.graphics().fillRect({o.x, o.y + width, width, o.h - 2 * width}, c);
        p.graphics().fillRect({o.x + o.w - width, o.y + width, width, o.h - 2 * width}, c);
    };
    frame(gap + t, t + 2, Color{0.12f, 0.07f, 0.02f, 0.9f});
    frame(gap + t - 1, t, Color{1, 0.86f, 0.4f, 1});
}

}  // namespace tl::ui
