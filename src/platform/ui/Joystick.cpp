/*
 * Turns one finger's press, drag and release into a direction. pointerDown claims the finger,
 * moves the ring to it and stores the ring's rectangle and scale; pointerDrag measures against
 * those stored values, so it relies on that press having come first. release undoes the hold for
 * both pointerUp and onDisable. Readers go through direction(), which turns to the other devices
 * when no finger holds the joystick.
 */
#include "platform/ui/Joystick.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/RectTransform.h"

namespace tl::ui {

void Joystick::describe(TypeBuilder<Joystick>& t) {
    t.field("handleRange", &Joystick::handleRange);
    t.field("deadZone", &Joystick::deadZone);
    t.field("hideRing", &Joystick::hideRing);
    t.field("passTaps", &Joystick::passTaps);
    t.field("followController", &Joystick::followController);
    t.field("followKeyboard", &Joystick::followKeyboard);
}

// Returns the ring only if it has a child too, so a caller with a non-null ring also has a knob.
// Asking with report false stays silent and leaves the one log message unspent.
GameObject* Joystick::ring(bool report) const {
    GameObject* r = gameObject().child(0);
    GameObject* k = r ? r->child(0) : nullptr;
    if (!k && report && !reported_) {
        reported_ = true;
        logError("Joystick on " + gameObject().path() +
                 ": needs the ring as its first child and the knob as the ring's first child");
    }
    return k ? r : nullptr;
}

GameObject* Joystick::knob() const {
    GameObject* r = ring(false);
    return r ? r->child(0) : nullptr;
}

Vec2 Joystick::direction() const {
    if (!isActiveAndEnabled()) return {};
    // A held joystick answers even with zero, so a finger resting in the dead zone is not
    // overridden by a controller or the keyboard.
    if (held()) return input_;
    auto* in = world().findSystem<InputSystem>();
    if (!in) return input_;
    // Without a finger on it, the joystick speaks for the other devices, so code reading it
    // works the same with a controller or a keyboard.
    if (followController)
        if (Vec2 pad = in->movement(); pad != Vec2{}) return pad;
    if (followKeyboard) return {in->getAxisRaw("Horizontal"), in->getAxisRaw("Vertical")};
    return input_;
}

void Joystick::moveKnob(Vec2 offset) {
    GameObject* k = knob();
    if (!k) return;
    if (auto* rt = k->getComponent<RectTransform>()) rt->anchoredPosition = offset;
}

void Joystick::release() {
    pointer_ = -1;
    input_ = {};
    moveKnob({});
    if (hideRing)
        if (GameObject* r = ring(false)) r->setActive(false);
}

void Joystick::onEnable() {
    // Code may build the ring after adding the joystick: only a press says it is missing.
    if (hideRing && !held())
        if (GameObject* r = ring(false)) r->setActive(false);
}

void Joystick::onDisable() { release(); }

void Joystick::pointerDown(const PointerInfo& p, const UiNode& n) {
    if (held()) return;  // one finger steers
    // Without a ring and knob the press is not claimed: held() stays false.
    GameObject* r = ring(true);
    if (!r) return;
    pointer_ = p.pointer;
    input_ = {};
    const Vec2 s{r->transform().scale.x, r->transform().scale.y};
    ringScale_ = {n.scale.x * s.x, n.scale.y * s.y};
    if (auto* rt = r->getComponent<RectTransform>()) {
        rt->anchoredPosition = rt->anchoredPositionFor(p.position, n.rect, n.scale);
        // place leaves out the ring's own scale, so the corners are scaled about the pivot
        // afterwards: 100 to 200 with the pivot at 150 and scale 2 becomes 50 to 250.
        const UiRect placed = rt->place(n.rect, n.scale);
        const Vec2 pivot = placed.at(rt->pivot);
        ringRect_ = {pivot + Vec2{(placed.min.x - pivot.x) * s.x, (placed.min.y - pivot.y) * s.y},
                     pivot + Vec2{(placed.max.x - pivot.x) * s.x, (placed.max.y - pivot.y) * s.y}};
    } else {
        ringRect_ = n.rect;  // a ring without its own rectangle fills the area
    }
    moveKnob({});
    r->setActive(true);
}

void Joystick::pointerDrag(const PointerInfo& p, const UiNode&) {
    if (p.pointer != pointer_) return;
    const Vec2 radius = ringRect_.size() / 2;
    // Guards the divisions below against a ring without area.
    if (radius.x <= 0 || radius.y <= 0) return;
    const Vec2 d = p.position - ringRect_.center();
    Vec2 v{d.x / radius.x, d.y / radius.y};
    const float m = v.length();
    // Values past the dead zone are not rescaled: with deadZone 0.2, a length of 0.21 stays 0.21.
    // Beyond the ring only the length is cut: an offset of (60, 80) on a radius of 50 gives (1.2,
    // 1.6), length 2, so (0.6, 0.8).
    if (m <= deadZone) v = {};
    else if (m > 1) v = v / m;
    // The knob is placed from the limited value, so it stops where the reading does: 0.6 on a
    // radius of 50 pixels, at handleRange 1 and 2 pixels per unit, is 15 units.
    input_ = v;
    // The knob's offset is in the ring's units.
    moveKnob({v.x * radius.x * handleRange / ringScale_.x, v.y * radius.y * handleRange / ringScale_.y});
}

void Joystick::pointerUp(const PointerInfo& p, const UiNode&) {
    if (p.pointer == pointer_) release();
}

}  // namespace tl::ui
