#pragma once
// The floating joystick. The object's rectangle is the area that takes presses; its first child
// is the ring and the ring's first child the knob. A press in the area puts the ring under the
// finger (showing it); dragging moves the knob and gives horizontal and vertical values from -1
// to 1, the offset from the ring's centre over the ring's radius, clamped to the ring. Release,
// deactivation or disabling returns them to 0 and centres the knob.
// While no finger holds it, an active joystick reports the controller's movement instead
// (followController), so game code reading the joystick also hears a game controller.
#include "platform/ui/Widget.h"

namespace tl::ui {

class Joystick : public Widget {
public:
    /// How far the knob travels, as a fraction of the ring's radius.
    float handleRange = 1;
    /// Deflection (0..1 of the radius) below which the values stay 0.
    float deadZone = 0;
    /// Hide the ring while no finger holds the joystick.
    bool hideRing = true;
    /// A press that starts the joystick also reaches the world as a tap.
    bool passTaps = true;
    /// Report the controller's movement while no finger holds the joystick.
    bool followController = true;
    /// Likewise the keyboard's raw axes "Horizontal" and "Vertical", when no controller steers.
    bool followKeyboard = true;

    static void describe(TypeBuilder<Joystick>& t);

    /// Values of this frame, -1..1; 0 while inactive or disabled.
    float horizontal() const { return direction().x; }
    float vertical() const { return direction().y; }
    Vec2 direction() const;
    /// A finger holds the joystick.
    bool held() const { return pointer_ >= 0; }

    void onEnable() override;
    void onDisable() override;
    Hit hit(const UiNode& n) const override { return n.interactable ? Hit::Take : Hit::None; }
    bool passesPress() const override { return passTaps; }
    void pointerDown(const PointerInfo& p, const UiNode& n) override;
    void pointerDrag(const PointerInfo& p, const UiNode& n) override;
    void pointerUp(const PointerInfo& p, const UiNode& n) override;

private:
    /// The ring, when it and its knob exist; report logs (once) that they do not.
    GameObject* ring(bool report) const;
    GameObject* knob() const;
    void release();
    void moveKnob(Vec2 offset);

    int pointer_ = -1;
    Vec2 input_;
    UiRect ringRect_;     // where the press put the ring, in interface space
    Vec2 ringScale_{1, 1};  // pixels per unit inside the ring
    mutable bool reported_ = false;  // a missing ring or knob was logged
};

}  // namespace tl::ui
