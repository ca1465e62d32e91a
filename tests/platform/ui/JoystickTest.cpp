// The floating joystick: a press puts the ring under the finger, dragging gives -1..1 values,
// release or deactivation returns them to 0.
#include <cmath>

#include "UiFixture.h"
#include "platform/core/Log.h"

namespace tl::test {
namespace {

// Builds a joystick area with a ring and a knob inside it, steers it with simulated presses, drags
// and releases, and reads back the direction and the knob's offset. The member initialisers create
// the tree in declaration order, and the constructor body then finishes it and switches the area
// off and on. Values are the distance from the press divided by the ring's 100 pixel radius, with
// screen y flipped so that up is positive. A second fixture has no ready-made tree and collects
// log messages instead, to test a joystick that lacks its knob.
class JoystickTest : public UiFixture {
protected:
    // The area is the left half of the screen; the ring is 200 across (radius 100 pixels).
    GameObject& area = widget("joysticky", nullptr, {0, 0}, {0, 0}, {0, 0});
    ui::Joystick& stick = area.addComponent<ui::Joystick>();
    GameObject& ring = widget("Ring", &area, {0.5f, 0.5f}, {0, 0}, {200, 200});
    GameObject& knob = widget("Knob", &ring, {0.5f, 0.5f}, {0, 0}, {80, 80});
    std::vector<Vec2> worldPresses;

    JoystickTest() {
        auto& rt = *area.getComponent<ui::RectTransform>();
        // The size is zero, so the anchors alone span the area: x 0 to 960 on a 1920 wide screen.
        // A press at x 1500 therefore misses it.
        rt.anchorMax = {0.5f, 1};
        ring.addComponent<ui::Image>();
        knob.addComponent<ui::Image>();
        area.setActive(false);  // as a scene load would: the joystick hears its activation
        area.setActive(true);
        ui.setWorldPressHandler([this](const ui::WorldPress& p) { worldPresses.push_back(p.screen); });
    }
    Vec2 knobOffset() const { return knob.getComponent<ui::RectTransform>()->anchoredPosition; }
};

struct DragCase {
    Vec2 by;  // screen pixels from the press, y down
    Vec2 expected;
};

TEST_F(JoystickTest, DraggingGivesValuesClampedToTheRing) {
    EXPECT_FALSE(ring.activeSelf()) << "the ring hides until pressed";
    const Vec2 at{300, 700};
    press(at);
    EXPECT_TRUE(ring.activeSelf());
    ui.layoutNow();
    // Presses count y down from the top, rectangles count y up from the bottom, so 700 becomes
    // 380.
    EXPECT_EQ(ring.getComponent<ui::RectTransform>()->rect().center(), Vec2(300, 1080 - 700))
        << "the ring sits under the finger";
    // The clamp works on length, not per axis: (300, -300) is 424 pixels long and gives 0.707 on
    // both axes, not 1. The last case returns to zero because each drag is measured from the
    // press, not from the drag before it.
    const DragCase cases[] = {
        {{50, 0}, {0.5f, 0}},   {{-100, 0}, {-1, 0}},  {{0, -50}, {0, 0.5f}},  // screen up is +vertical
        {{0, 400}, {0, -1}},    {{300, -300}, {0.70710678f, 0.70710678f}},   {{0, 0}, {0, 0}},
    };
    for (const DragCase& c : cases) {
        drag(at + c.by);
        EXPECT_NEAR(stick.horizontal(), c.expected.x, 1e-5f) << c.by.x << "," << c.by.y;
        EXPECT_NEAR(stick.vertical(), c.expected.y, 1e-5f) << c.by.x << "," << c.by.y;
    }
    drag(at + Vec2{0, -300});
    EXPECT_NEAR(knobOffset().y, 100, 1e-3f) << "the knob stops at the ring's edge";
    release(at);
    EXPECT_EQ(stick.direction(), Vec2(0, 0));
    EXPECT_EQ(knobOffset(), Vec2(0, 0));
    EXPECT_FALSE(ring.activeSelf());
}

TEST_F(JoystickTest, DeactivationReturnsToZero) {
    press({300, 700});
    drag({400, 700});
    EXPECT_EQ(stick.horizontal(), 1);
    // The finger is still down here. Reactivation must start from zero and must not pick that
    // finger up again, which the later drag to x 200 checks.
    area.setActive(false);
    EXPECT_EQ(stick.direction(), Vec2(0, 0));
    area.setActive(true);
    EXPECT_EQ(stick.direction(), Vec2(0, 0));
    EXPECT_EQ(knobOffset(), Vec2(0, 0));
    drag({200, 700});
    EXPECT_EQ(stick.direction(), Vec2(0, 0)) << "the old finger no longer steers";
    release({200, 700});
}

TEST_F(JoystickTest, PressesOutsideTheAreaOrBySecondFingerDoNotSteer) {
    press({1500, 500});
    EXPECT_FALSE(stick.held());
    release({1500, 500});
    // The last argument tells the fingers apart. Finger 1 owns the stick, so finger 2 moving 20
    // pixels leaves it at 0, while finger 1 moving 50 pixels gives 0.5.
    press({300, 700}, 1);
    press({400, 700}, 2);
    drag({420, 700}, 2);
    EXPECT_EQ(stick.direction(), Vec2(0, 0));
    drag({350, 700}, 1);
    EXPECT_NEAR(stick.horizontal(), 0.5f, 1e-5f);
}

TEST_F(JoystickTest, DeadZoneAndHandleRange) {
    // Ten pixels are 0.1 of the radius, under the dead zone of 0.2, so the value is 0. The handle
    // range limits only the knob: at 200 pixels the value is 1 but the knob stops at 0.5 * 100 =
    // 50.
    stick.deadZone = 0.2f;
    stick.handleRange = 0.5f;
    press({300, 700});
    drag({310, 700});
    EXPECT_EQ(stick.horizontal(), 0);
    drag({500, 700});
    EXPECT_EQ(stick.horizontal(), 1);
    EXPECT_NEAR(knobOffset().x, 50, 1e-3f);
}

TEST_F(JoystickTest, PressesAlsoReachTheWorldUnlessTold) {
    press({300, 700});
    release({300, 700});
    EXPECT_EQ(worldPresses.size(), 1u);
    // With passTaps off the count stays at the 1 from the first press, yet the joystick itself
    // still takes the press.
    stick.passTaps = false;
    press({300, 700});
    EXPECT_EQ(worldPresses.size(), 1u);
    EXPECT_TRUE(stick.held());
}

TEST_F(JoystickTest, FollowsTheControllerWhileNoFingerHoldsIt) {
    // The controller stays pushed to the end of the test, so the zeros below come from the finger,
    // the cleared flag or the inactive area, not from a stick that was let go.
    in.controllerStick(0, {0, 1});
    frame();
    EXPECT_EQ(stick.direction(), Vec2(0, 1));
    press({300, 700});
    EXPECT_EQ(stick.direction(), Vec2(0, 0)) << "a finger wins";
    release({300, 700});
    stick.followController = false;
    EXPECT_EQ(stick.direction(), Vec2(0, 0));
    stick.followController = true;
    area.setActive(false);
    EXPECT_EQ(stick.direction(), Vec2(0, 0));
}

TEST_F(JoystickTest, UnderANonInteractableGroupItIgnoresPresses) {
    canvas.addComponent<ui::CanvasGroup>().interactable = false;
    press({300, 700});
    EXPECT_FALSE(stick.held());
}

class JoystickShapeTest : public UiFixture {
protected:
    std::vector<std::string> errors;
    // The sink writes to errors through this, so errors is declared first and exists before the
    // sink is installed. The destructor restores the previous sink while errors is still alive.
    LogSink previous = setLogSink([this](LogLevel, std::string_view m) { errors.emplace_back(m); });
    ~JoystickShapeTest() override { setLogSink(previous); }
};

TEST_F(JoystickShapeTest, MissingKnobIsLoggedAtThePressAndTakesNoPointer) {
    GameObject& area = widget("Stick", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 400});
    auto& stick = area.addComponent<ui::Joystick>();
    // The ring has no child to act as the knob. Two presses must still log one message, and it
    // carries the object's path so that the broken joystick can be found.
    widget("RingOnly", &area, {0.5f, 0.5f}, {0, 0}, {200, 200});
    EXPECT_TRUE(errors.empty()) << "building the joystick in code is no error";
    press({960, 540});
    press({960, 540});
    EXPECT_FALSE(stick.held());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Canvas/Stick"), std::string::npos);
}

}  // namespace
}  // namespace tl::test
