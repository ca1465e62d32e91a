// The input system through its injection API: keys and axes, controllers, actions, pointers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"

namespace tl {
namespace {

// Feeds keys, axes, controller and pointer input into the input system by hand and checks what it
// reports afterwards. Feeding only queues, so the tests call frame() to step the world before they
// read the result. Presses, releases and pointer events last for one frame, while held keys,
// buttons, sticks and pointers carry over, so the order of feeds and frames decides what a test
// sees. Each test gets its own World and so starts with nothing held.
class InputTest : public ::testing::Test {
protected:
    World world;
    // Must be declared after world, because members are initialised in declaration order.
    InputSystem& in = world.system<InputSystem>();
    void frame() { world.step(1.0f / 60); }
};

struct AxisCase {
    // Held together during one frame; an empty list checks the axes at rest.
    std::vector<std::string> keys;
    float horizontal, vertical;
};

TEST_F(InputTest, RawAxesFromArrowsAndWasd) {
    // Opposite keys cancel even across the two key sets. In the last case D gives +1 and Left
    // gives -1, so horizontal is 0 while W still gives vertical 1; its lower-case names must work
    // as well.
    const std::vector<AxisCase> cases = {
        {{}, 0, 0},           {{"Right"}, 1, 0},          {{"Left"}, -1, 0},     {{"D"}, 1, 0},
        {{"A"}, -1, 0},       {{"Up"}, 0, 1},             {{"Down"}, 0, -1},     {{"W"}, 0, 1},
        {{"S"}, 0, -1},       {{"Left", "Right"}, 0, 0},  {{"A", "Right"}, 0, 0}, {{"W", "Down"}, 0, 0},
        {{"Right", "Up"}, 1, 1}, {{"d", "w", "Left"}, 0, 1},
    };
    for (const AxisCase& c : cases) {
        for (const auto& k : c.keys) in.keyDown(k);
        frame();
        std::string label = "keys:";
        for (const auto& k : c.keys) label += " " + k;
        EXPECT_EQ(in.getAxisRaw("Horizontal"), c.horizontal) << label;
        EXPECT_EQ(in.getAxisRaw("Vertical"), c.vertical) << label;
        // Without this release the keys would still be held in the next case.
        for (const auto& k : c.keys) in.keyUp(k);
        frame();
        EXPECT_EQ(in.getAxisRaw("Horizontal"), 0) << label;
    }
}

TEST_F(InputTest, KeyPressedAndReleasedLastOneFrame) {
    in.keyDown("N");
    EXPECT_FALSE(in.getKey("N")) << "feeding only queues until the next input step";
    frame();
    EXPECT_TRUE(in.getKeyDown("N"));
    EXPECT_TRUE(in.getKeyDown("n")) << "names are case-insensitive";
    EXPECT_TRUE(in.getKey("N"));
    frame();
    EXPECT_FALSE(in.getKeyDown("N"));
    EXPECT_TRUE(in.getKey("N"));
    in.keyUp("N");
    frame();
    EXPECT_TRUE(in.getKeyUp("N"));
    EXPECT_FALSE(in.getKey("N"));
    frame();
    EXPECT_FALSE(in.getKeyUp("N"));

    // A tap shorter than a frame is still seen as a press.
    in.keyDown("Escape");
    // Both edges show up in the same frame while the key already counts as up, so code that polls
    // only getKey would miss the tap.
    in.keyUp("Escape");
    frame();
    EXPECT_TRUE(in.getKeyDown("Escape"));
    EXPECT_TRUE(in.getKeyUp("Escape"));
    EXPECT_FALSE(in.getKey("Escape"));
}

TEST_F(InputTest, BadNamesReadZeroAndAreLogged) {
    std::vector<std::string> errors;
    // The sink writes to a local vector, so the previous one is put back before that vector goes
    // out of scope.
    LogSink previous = setLogSink([&](LogLevel, std::string_view m) { errors.emplace_back(m); });
    frame();
    EXPECT_FALSE(in.getKeyDown("Sapce"));
    // Asked twice on purpose: the second lookup must not log again.
    EXPECT_FALSE(in.getKeyDown("Sapce"));
    EXPECT_EQ(in.getAxisRaw("Horizontl"), 0);
    EXPECT_EQ(in.getAxisRaw("Horizontl"), 0);
    // Restored ahead of the ASSERT below, which leaves the test at once when it fails.
    setLogSink(previous);
    ASSERT_EQ(errors.size(), 2u) << "each bad name is logged once";
    EXPECT_NE(errors[0].find("\"Sapce\""), std::string::npos);
    EXPECT_NE(errors[1].find("\"Horizontl\""), std::string::npos);
}

TEST_F(InputTest, InjectedAxisOverridesKeysUntilCleared) {
    in.keyDown("Left");
    in.setAxis("Horizontal", 0.5f);
    frame();
    EXPECT_EQ(in.getAxisRaw("Horizontal"), 0.5f);
    // Left has been held all along, so its -1 comes back without a new key press.
    in.clearAxis("Horizontal");
    frame();
    EXPECT_EQ(in.getAxisRaw("Horizontal"), -1);
}

struct StickCase {
    Vec2 stick;
    std::vector<ControllerButton> dpad;
    Vec2 expected;
};

// The stick's diagonal (1, 1) has length 1.414 and is scaled down to 0.7071 on each axis, but a
// d-pad diagonal stays at (-1, -1). A stick value of 0.6 giving 0.5 fits a dead zone of 0.2 with
// linear rescaling: (0.6 - 0.2) / (1 - 0.2).
TEST_F(InputTest, ControllerStickAndDpadGiveMovement) {
    using B = ControllerButton;
    const std::vector<StickCase> cases = {
        {{0, 0}, {}, {0, 0}},
        {{0.15f, 0}, {}, {0, 0}},            // inside the dead zone
        {{0, 0.6f}, {}, {0, 0.5f}},          // rescaled from the dead zone's edge
        {{-1, 0}, {}, {-1, 0}},
        {{1, 1}, {}, {0.70710678f, 0.70710678f}},  // clamped to length 1
        {{-1, 0}, {B::DPadUp}, {0, 1}},      // the d-pad wins over the stick
        {{0, 0}, {B::DPadLeft, B::DPadDown}, {-1, -1}},
        {{0, 0}, {B::DPadLeft, B::DPadRight}, {0, 0}},
    };
    in.controllerAdded(7);
    for (const StickCase& c : cases) {
        in.controllerStick(7, c.stick);
        for (B b : c.dpad) in.controllerButton(7, b, true);
        frame();
        EXPECT_NEAR(in.movement().x, c.expected.x, 1e-5f) << c.stick.x << "," << c.stick.y;
        EXPECT_NEAR(in.movement().y, c.expected.y, 1e-5f) << c.stick.x << "," << c.stick.y;
        // No frame is needed here: the releases are queued ahead of the next case's presses and
        // take effect in the same step.
        for (B b : c.dpad) in.controllerButton(7, b, false);
    }
}

TEST_F(InputTest, UnpluggedControllerStopsAndReleasesItsButtons) {
    in.controllerAdded(3);
    in.controllerStick(3, {1, 0});
    in.controllerButton(3, ControllerButton::A, true);
    frame();
    EXPECT_EQ(in.movement(), Vec2(1, 0));
    EXPECT_TRUE(in.controllers().held(ControllerButton::A));
    // No button-up or centred stick is fed; the removal alone has to produce the release and stop
    // the movement.
    in.controllerRemoved(3);
    frame();
    EXPECT_EQ(in.movement(), Vec2(0, 0));
    EXPECT_FALSE(in.controllers().held(ControllerButton::A));
    EXPECT_TRUE(in.controllers().released(ControllerButton::A));
    EXPECT_EQ(in.controllers().count(), 0u);
}

TEST_F(InputTest, ButtonsAndKeysFireInterfaceActions) {
    // Controller 0 was not announced with controllerAdded, yet its buttons count.
    in.controllerButton(0, ControllerButton::A, true);
    frame();
    EXPECT_TRUE(in.actionPressed("Submit"));
    EXPECT_FALSE(in.actionPressed("Pause"));
    frame();
    EXPECT_FALSE(in.actionPressed("Submit")) << "held is not pressed again";
    in.keyDown("Escape");
    in.controllerButton(0, ControllerButton::B, true);
    frame();
    EXPECT_TRUE(in.actionPressed("Pause"));
    EXPECT_TRUE(in.actionPressed("Cancel"));

    // Replaces the whole binding: P is the only key left and the button list is empty.
    in.bindAction({"Pause", {"P"}, {}});
    in.keyDown("P");
    in.controllerButton(0, ControllerButton::Start, true);
    frame();
    EXPECT_TRUE(in.actionPressed("Pause"));
    in.keyUp("P");
    // Escape is still down from before. It has to go up first, or the next keyDown would be no new
    // press and the check below would prove nothing.
    in.keyUp("Escape");
    frame();
    in.keyDown("Escape");
    frame();
    EXPECT_FALSE(in.actionPressed("Pause")) << "the new binding replaced the old one";
}

TEST_F(InputTest, PointersPressDragRelease) {
    in.pointerDown(0, {10, 20});
    in.pointerMove(0, {15, 25});
    in.pointerDown(1, {300, 40});
    in.pointerMove(2, {1, 1});  // never pressed: dropped
    frame();
    const auto& ev = in.pointerEvents();
    // Four feeds give three events, in the order they were fed: press and drag of pointer 0, then
    // press of pointer 1.
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].phase, PointerPhase::Press);
    EXPECT_EQ(ev[1].phase, PointerPhase::Drag);
    EXPECT_EQ(ev[1].position, Vec2(15, 25));
    EXPECT_EQ(ev[2].pointer, 1);
    ASSERT_EQ(in.pointersDown().size(), 2u);
    // The press position stays where the pointer went down while position follows the drag.
    EXPECT_EQ(in.pointersDown()[0].pressPosition, Vec2(10, 20));
    EXPECT_EQ(in.pointersDown()[0].position, Vec2(15, 25));

    frame();
    // Events belong to one frame, but both pointers remain in pointersDown.
    EXPECT_TRUE(in.pointerEvents().empty());
    in.pointerUp(0, {16, 26});
    frame();
    ASSERT_EQ(in.pointerEvents().size(), 1u);
    EXPECT_EQ(in.pointerEvents()[0].phase, PointerPhase::Release);
    ASSERT_EQ(in.pointersDown().size(), 1u);
    EXPECT_EQ(in.pointersDown()[0].id, 1);
}

TEST_F(InputTest, ReleaseAllLetsGoOfEverything) {
    in.keyDown("Right");
    in.pointerDown(1, {5, 5});
    in.controllerButton(0, ControllerButton::A, true);
    in.controllerStick(0, {1, 0});
    frame();
    // Queued like any other feed, so it shows after the next frame, as a real key-up and a pointer
    // release instead of a silent reset.
    in.releaseAll();
    frame();
    EXPECT_EQ(in.getAxisRaw("Horizontal"), 0);
    EXPECT_TRUE(in.getKeyUp("Right"));
    ASSERT_EQ(in.pointerEvents().size(), 1u);
    EXPECT_EQ(in.pointerEvents()[0].phase, PointerPhase::Release);
    EXPECT_TRUE(in.pointersDown().empty());
    EXPECT_FALSE(in.controllers().held(ControllerButton::A));
    EXPECT_EQ(in.movement(), Vec2(0, 0));
}

// A second press without a release in between yields Release and then Press, so the two stay
// paired for whoever reads the events, and the pointer is listed once.
TEST_F(InputTest, PressOfAPointerAlreadyDownReleasesItFirst) {
    in.pointerDown(0, {1, 1});
    frame();
    in.pointerDown(0, {50, 50});
    frame();
    ASSERT_EQ(in.pointerEvents().size(), 2u);
    EXPECT_EQ(in.pointerEvents()[0].phase, PointerPhase::Release);
    EXPECT_EQ(in.pointerEvents()[1].phase, PointerPhase::Press);
    EXPECT_EQ(in.pointersDown().size(), 1u);
}

}  // namespace
}  // namespace tl
