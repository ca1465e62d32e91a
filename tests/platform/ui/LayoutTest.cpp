// Canvas scaling and anchored rectangles: the HUD keeps to its corners at any screen shape.
#include <cmath>

#include "UiFixture.h"

namespace tl::test {
namespace {

// Places widgets by anchor, offset and size, runs a layout and compares the resulting rectangles
// with values worked out by hand. Rectangles are in screen pixels with y up from the bottom, while
// offsets and sizes are in reference units that the canvas scale multiplies. The tests read
// rectangles after layoutNow, since a change to a widget or to the screen shows in them only once
// a layout has run. They also cover parent scale, moves made through the transform, inactive
// objects and the order of canvases.
class LayoutTest : public UiFixture {};

struct ScreenCase {
    const char* name;
    PixelSize screen;
};

TEST_F(LayoutTest, HudKeepsToItsCornersAtAnyAspect) {
    GameObject& topLeft = widget("TopLeft", nullptr, {0, 1}, {20, -20}, {300, 80});
    GameObject& bottomRight = widget("BottomRight", nullptr, {1, 0}, {-20, 20}, {160, 160});
    GameObject& centre = widget("Centre", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 200});
    GameObject& panel = widget("Panel", nullptr, {0, 0}, {0, 0}, {0, 0});
    // The panel starts with no size at the bottom-left corner. The offsets are margins from the
    // canvas's edges, so it must fill any screen except for 10 units on each side.
    panel.getComponent<ui::RectTransform>()->setOffsets({10, 10}, {-10, -10});

    const ScreenCase cases[] = {
        {"16:9 reference", {1920, 1080}}, {"16:9 small", {1280, 720}}, {"4:3", {1024, 768}},
        {"21:9", {2560, 1080}},           {"portrait", {1080, 1920}},
    };
    for (const ScreenCase& c : cases) {
        graphics.resize(c.screen);
        ui.layoutNow();
        const float w = static_cast<float>(c.screen.w), h = static_cast<float>(c.screen.h);
        // Matching width and height half each: the geometric mean of the two ratios.
        const float s = std::sqrt((w / 1920) * (h / 1080));
        SCOPED_TRACE(c.name);
        const ui::UiRect tl = topLeft.getComponent<ui::RectTransform>()->rect();
        EXPECT_NEAR(tl.min.x, 20 * s, 1e-3f);
        // The widget hangs from the top edge: its offset of -20 puts its upper side 20 scaled
        // units below h.
        EXPECT_NEAR(tl.max.y, h - 20 * s, 1e-3f);
        EXPECT_NEAR(tl.size().x, 300 * s, 1e-3f);
        const ui::UiRect br = bottomRight.getComponent<ui::RectTransform>()->rect();
        EXPECT_NEAR(br.max.x, w - 20 * s, 1e-3f);
        EXPECT_NEAR(br.min.y, 20 * s, 1e-3f);
        const ui::UiRect mid = centre.getComponent<ui::RectTransform>()->rect();
        EXPECT_NEAR(mid.center().x, w / 2, 1e-3f);
        EXPECT_NEAR(mid.center().y, h / 2, 1e-3f);
        const ui::UiRect full = panel.getComponent<ui::RectTransform>()->rect();
        EXPECT_NEAR(full.min.x, 10 * s, 1e-3f);
        EXPECT_NEAR(full.max.x, w - 10 * s, 1e-3f);
        EXPECT_NEAR(full.max.y, h - 10 * s, 1e-3f);
        // The object's world position is its pivot in interface space.
        EXPECT_NEAR(topLeft.position().x, 20 * s, 1e-3f);
        EXPECT_NEAR(topLeft.position().y, h - 20 * s, 1e-3f);
    }
}

TEST_F(LayoutTest, MatchWidthOrHeightPicksTheScale) {
    auto& c = *canvas.getComponent<ui::Canvas>();
    const PixelSize wide{2560, 1080};
    // At 0 only the width counts, 2560 / 1920 = 1.333. At 1 only the height counts, 1080 / 1080 =
    // 1.
    c.matchWidthOrHeight = 0;
    EXPECT_NEAR(c.scaleFactor(wide), 2560.0f / 1920, 1e-5f);
    c.matchWidthOrHeight = 1;
    EXPECT_NEAR(c.scaleFactor(wide), 1, 1e-5f);
    c.referenceResolution = {0, 0};
    EXPECT_EQ(c.scaleFactor(wide), 1) << "a broken reference size must not divide by zero";
}

TEST_F(LayoutTest, ChildrenLayOutInsideTheirParentAndItsScale) {
    GameObject& box = widget("Box", nullptr, {0, 0}, {100, 100}, {400, 200});
    box.transform().scale = {2, 2, 1};
    GameObject& inner = widget("Inner", &box, {1, 1}, {-10, -10}, {50, 50});
    ui.layoutNow();
    // Box: pivot at its bottom-left (100,100), 800 x 400 after its scale.
    const ui::UiRect b = box.getComponent<ui::RectTransform>()->rect();
    EXPECT_EQ(b.min, Vec2(100, 100));
    EXPECT_EQ(b.max, Vec2(900, 500));
    const ui::UiRect r = inner.getComponent<ui::RectTransform>()->rect();
    // The inner widget hangs from the box's top-right corner (900, 500). The box's scale of 2
    // doubles its offset to (-20, -20) and its size to 100 x 100.
    EXPECT_EQ(r.max, Vec2(880, 480));
    EXPECT_EQ(r.size(), Vec2(100, 100));
    // The pivot is the top-right corner here, so the position equals the rectangle's max and not
    // its centre.
    EXPECT_EQ(inner.position().xy(), Vec2(880, 480));
}

TEST_F(LayoutTest, MovingTheTransformMovesTheWidget) {
    GameObject& ring = widget("Ring", nullptr, {0.5f, 0.5f}, {300, 100}, {200, 200});
    GameObject& knob = widget("Knob", &ring, {0.5f, 0.5f}, {60, -40}, {80, 80});
    ui.layoutNow();
    // The ring's centre is (960 + 300, 540 + 100), and the knob adds its own (60, -40).
    EXPECT_EQ(knob.position().xy(), Vec2(960 + 360, 540 + 60));
    // This writes a world position, not an anchored one. The next layout must turn it into an
    // anchoredPosition of (0, 0) instead of putting the knob back at (60, -40).
    knob.setPosition(ring.position());  // the map view recentres the knob this way
    ui.layoutNow();
    EXPECT_EQ(knob.getComponent<ui::RectTransform>()->anchoredPosition, Vec2(0, 0));
    EXPECT_EQ(knob.getComponent<ui::RectTransform>()->rect().center(), Vec2(960 + 300, 540 + 100));
}

TEST_F(LayoutTest, InactiveObjectsAndTheirChildrenAreNotLaidOut) {
    GameObject& panel = widget("Panel", nullptr, {0.5f, 0.5f}, {0, 0}, {100, 100});
    GameObject& child = widget("Child", &panel, {0.5f, 0.5f}, {0, 0}, {10, 10});
    panel.setActive(false);
    ui.layoutNow();
    // Both lookups must fail, although only the panel was switched off: the child is left out
    // because of its parent.
    EXPECT_EQ(ui.layout().find(&panel), nullptr);
    EXPECT_EQ(ui.layout().find(&child), nullptr);
    panel.setActive(true);
    ui.layoutNow();
    EXPECT_NE(ui.layout().find(&child), nullptr);
}

TEST_F(LayoutTest, CanvasesDrawBySortingOrder) {
    GameObject& front = world.createObject("Front");
    front.addComponent<ui::Canvas>().sortingOrder = 5;
    GameObject& onFront = widget("OnFront", &front, {0.5f, 0.5f}, {0, 0}, {100, 100});
    GameObject& onBack = widget("OnBack", nullptr, {0.5f, 0.5f}, {0, 0}, {100, 100});
    ui.layoutNow();
    const auto& nodes = ui.layout().nodes();
    // find returns a pointer into the nodes array, so subtracting the start of the array gives an
    // index. A lower index is drawn earlier and lies further back. Both pointers hold only until
    // the next layout.
    auto at = [&](const GameObject& o) { return ui.layout().find(&o) - nodes.data(); };
    EXPECT_LT(at(onBack), at(onFront));
}

}  // namespace
}  // namespace tl::test
