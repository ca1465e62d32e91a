// Buttons, widget groups, touch blockers and the hand-off of other presses to the world.
#include "UiFixture.h"

namespace tl::test {
namespace {

// A screen with one button whose clicks are seen in two ways: by a named binding on the receiver
// and by a listener function. Presses handed on to the world are kept as well, so a test can tell
// who got each press.
class ButtonTest : public UiFixture {
protected:
    Receiver& target = receiver();
    ui::Button& ok = button("Ok", {0, 0});
    std::vector<Vec2> worldPresses;
    int listened = 0;

    ButtonTest() {
        ok.onClick.push_back(bind(target, "Clicked"));
        ok.addListener([this] { ++listened; });
        ui.setWorldPressHandler([this](const ui::WorldPress& p) { worldPresses.push_back(p.screen); });
    }
};

TEST_F(ButtonTest, ClickRunsBindingsAndListenersAndIsNoWorldTap) {
    world.clock().setTimeScale(0);  // interface events run while paused
    click(centre(ok.gameObject()));
    EXPECT_EQ(target.clicks, 1);
    EXPECT_EQ(listened, 1);
    EXPECT_TRUE(worldPresses.empty());

    click({100, 100});
    EXPECT_EQ(target.clicks, 1);
    ASSERT_EQ(worldPresses.size(), 1u);
    EXPECT_EQ(worldPresses[0], Vec2(100, 100)) << "world presses keep screen pixels, y down";
    EXPECT_EQ(ui.worldPresses().size(), 1u);
    // A frame without input clears the list in ui, while worldPresses in this fixture keeps
    // growing through the handler.
    frame();
    EXPECT_TRUE(ui.worldPresses().empty()) << "the list holds one frame's presses";
}

TEST_F(ButtonTest, ReleaseOffTheButtonCancelsTheClick) {
    const Vec2 c = centre(ok.gameObject());
    press(c);
    // The button is 200 wide, so 500 pixels from its centre is well outside. Holding ends during
    // the drag, before the release.
    drag({c.x + 500, c.y});
    EXPECT_FALSE(ok.held());
    release({c.x + 500, c.y});
    EXPECT_EQ(target.clicks, 0);
    EXPECT_TRUE(worldPresses.empty()) << "the press was the button's even though it ended elsewhere";
}

TEST_F(ButtonTest, PressFeedbackTintsAndScalesWhileHeld) {
    auto& image = *ok.gameObject().getComponent<ui::Image>();
    image.color = {1, 0.5f, 1, 1};
    const Vec2 c = centre(ok.gameObject());
    const ui::UiRect resting = ok.gameObject().getComponent<ui::RectTransform>()->rect();
    press(c);
    auto fills = graphics.commandsOf(RecordingGraphics::Kind::FillRect);
    ASSERT_EQ(fills.size(), 1u);
    // The tint multiplies the image's own colour channel by channel, 1 to 0.78 and 0.5 to 0.39,
    // and leaves alpha at 1.
    EXPECT_EQ(fills[0].color, (Color{0.78f, 0.39f, 0.78f, 1}));
    EXPECT_NEAR(fills[0].rect.w, 200 * 0.95f, 1e-3f);
    EXPECT_NEAR(fills[0].rect.x + fills[0].rect.w / 2, c.x, 1e-3f) << "it shrinks about its pivot";

    // Near the edge: the press scale must not push the edge out from under the finger.
    drag({resting.max.x - 2, c.y});
    // The finger is 98 pixels from the centre. The shrunken image reaches only 95, but the resting
    // rectangle reaches 100, and it is the resting one that decides whether the button is held.
    EXPECT_TRUE(ok.held());
    release({resting.max.x - 2, c.y});
    EXPECT_EQ(target.clicks, 1);
    frame();
    fills = graphics.commandsOf(RecordingGraphics::Kind::FillRect);
    ASSERT_EQ(fills.size(), 1u);
    // Neither the tint nor the scale is written into the image, so its own colour and full width
    // return after the release.
    EXPECT_EQ(fills[0].color, image.color);
    EXPECT_NEAR(fills[0].rect.w, 200, 1e-3f);
}

TEST_F(ButtonTest, NonInteractableButtonOrGroupIgnoresPresses) {
    auto& group = canvas.addComponent<ui::CanvasGroup>();
    // The group sits on the canvas above the button, so this turns the button off without touching
    // its own flag. The second half does the reverse: each flag alone is enough to stop a click.
    group.interactable = false;
    const Vec2 c = centre(ok.gameObject());
    click(c);
    EXPECT_EQ(target.clicks, 0);
    EXPECT_EQ(worldPresses.size(), 1u) << "a press no widget takes goes to the world";
    auto fills = graphics.commandsOf(RecordingGraphics::Kind::FillRect);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].color, ok.disabledColor);

    group.interactable = true;
    ok.interactable = false;
    click(c);
    EXPECT_EQ(target.clicks, 0);
    ok.interactable = true;
    click(c);
    EXPECT_EQ(target.clicks, 1);
}

TEST_F(ButtonTest, TouchBlockerTakesPressesFromWidgetsAndTheWorld) {
    // Created after the button, so it lies on top. A press it takes reaches neither the button nor
    // the world handler, unlike a press on a disabled button.
    GameObject& blocker = widget("BlockTouch", nullptr, {0, 0}, {0, 0}, {0, 0});
    blocker.getComponent<ui::RectTransform>()->setOffsets({0, 0}, {0, 0});
    blocker.addComponent<ui::Image>().blocksTouches = true;
    click(centre(ok.gameObject()));
    click({50, 50});
    EXPECT_EQ(target.clicks, 0);
    EXPECT_TRUE(worldPresses.empty());

    blocker.setActive(false);
    click(centre(ok.gameObject()));
    EXPECT_EQ(target.clicks, 1);
}

TEST_F(ButtonTest, BlockingImageInsideAButtonIsPartOfIt) {
    // As a child of the button, the icon passes the press to its parent. The same flag on an image
    // outside the button would swallow it.
    GameObject& icon = widget("Icon", &ok.gameObject(), {0.5f, 0.5f}, {0, 0}, {50, 50});
    icon.addComponent<ui::Image>().blocksTouches = true;
    click(centre(icon));
    EXPECT_EQ(target.clicks, 1);
}

TEST_F(ButtonTest, AClickThatHidesItsPanelEndsTheRouting) {
    // The handler deactivates the button; a second press in the same frame must not reach it.
    ok.addListener([this] { ok.gameObject().setActive(false); });
    // Taken while the button is still active; the four events below all use this one point.
    const Vec2 c = centre(ok.gameObject());
    in.pointerDown(0, c);
    in.pointerUp(0, c);
    in.pointerDown(0, c);
    in.pointerUp(0, c);
    // All four events are handled in this one frame. The first pair clicks and hides the button;
    // the second press then finds no widget there and becomes the single world press.
    frame();
    EXPECT_EQ(target.clicks, 1);
    EXPECT_EQ(worldPresses.size(), 1u);
}

TEST_F(ButtonTest, InputActionClicksTheTopmostBoundButton) {
    ok.inputAction = "Pause";
    ui::Button& over = button("Resume", {300, 0});
    Receiver& other = receiver();
    over.onClick.push_back(bind(other, "Clicked"));
    over.inputAction = "Pause";
    // Start and Escape both trigger the action "Pause", which both buttons are bound to. Only one
    // button may answer each press.
    in.controllerButton(0, ControllerButton::Start, true);
    frame();
    EXPECT_EQ(other.clicks, 1) << "drawn last, so on top";
    EXPECT_EQ(target.clicks, 0);

    over.gameObject().setActive(false);
    // Start has not been released, yet Escape counts as a new press. With the upper button hidden,
    // the click goes to the one below.
    in.keyDown("Escape");
    frame();
    EXPECT_EQ(target.clicks, 1);
    frame();
    EXPECT_EQ(target.clicks, 1) << "held keys do not click again";
}

TEST_F(ButtonTest, ClickBindingsAreData) {
    // The lookup by name gives null for an unregistered type, and so does field() for an unknown
    // field. Renaming one of these without changing the data that uses it would show up here.
    const TypeInfo* t = Registry::instance().find("Button");
    ASSERT_NE(t, nullptr);
    for (const char* f : {"interactable", "onClick", "pressedColor", "pressedScale", "inputAction"})
        EXPECT_NE(t->field(f), nullptr) << f;
    for (const char* type : {"RectTransform", "Canvas", "CanvasGroup", "Image", "Text", "Slider", "Joystick"})
        EXPECT_NE(Registry::instance().find(type), nullptr) << type;
}

}  // namespace
}  // namespace tl::test
