/*
 * Checks how a camera converts between world, viewport and screen points, and which camera is
 * taken as main, found under a pixel or listed as active. Viewport points run from (0, 0) at the
 * bottom left to (1, 1) at the top right, screen points are pixels with y down, and both carry the
 * distance in front of the camera as z. The tests set up cameras through the fixture and ask them
 * directly, without stepping a frame.
 */
#include <cmath>

#include "RenderFixture.h"

namespace tl::test {
namespace {

class CameraTest : public RenderFixture {};

void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST_F(CameraTest, ConvertsAtBothAspects) {
    struct Case {
        PixelSize screen;
        Vec3 world;     // camera at (2, 1, -10), size 5
        Vec3 viewport;
        Vec3 screenPx;  // y down from the top
    } cases[] = {
        {{1280, 720}, {2, 1, 0}, {0.5f, 0.5f, 10}, {640, 360, 10}},
        {{1280, 720}, {2 + 5 * 16.0f / 9, 6, 0}, {1, 1, 10}, {1280, 0, 10}},
        {{1280, 720}, {2 - 5 * 16.0f / 9, -4, 2}, {0, 0, 12}, {0, 720, 12}},
        {{800, 600}, {2 + 5 * 4.0f / 3, 1, 0}, {1, 0.5f, 10}, {800, 300, 10}},
        {{800, 600}, {2, -1.5f, 0}, {0.5f, 0.25f, 10}, {400, 450, 10}},
    };
    Camera& cam = camera({2, 1, -10}, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.w << "x" << c.screen.h << " world " << c.world.x << "," << c.world.y);
        // The camera is made once, before the loop, so its conversions have to follow the current
        // output size: half the view's width is 5 * 16 / 9 = 8.89 units at 1280 x 720 but 6.67 at
        // 800 x 600.
        recording.resize(c.screen);
        expectNear(cam.worldToViewportPoint(c.world), c.viewport);
        expectNear(cam.viewportToWorldPoint(c.viewport), c.world);
        expectNear(cam.worldToScreenPoint(c.world), c.screenPx);
        expectNear(cam.screenToWorldPoint(c.screenPx), c.world);
    }
}

TEST_F(CameraTest, CentreOfViewAtTargetDepthIsTheCameraPlace) {
    // The following camera converts the target to the viewport and the centre back to the world.
    Camera& cam = camera({3, -2, -10});
    const Vec3 target{7, 4, 0};
    const Vec3 v = cam.worldToViewportPoint(target);
    // v.z is 0 - (-10) = 10, so the way back lands on the target's plane, z = 0.
    expectNear(cam.viewportToWorldPoint({0.5f, 0.5f, v.z}), {3, -2, 0});
}

TEST_F(CameraTest, ViewportRectangleOfASecondCamera) {
    Camera& main = camera();
    GameObject& mapObj = world.createObject("Map");
    mapObj.transform().position = {200, 0, -10};
    auto& map = mapObj.addComponent<Camera>();
    map.viewportOrigin = {0.75f, 0.75f};  // top-right quarter
    map.viewportSize = {0.25f, 0.25f};
    map.depth = 1;
    // Viewport y counts upward and pixels downward: the top edge is 720 * (1 - 0.75 - 0.25) = 0.
    const Rect r = map.pixelRect();
    EXPECT_EQ(r, (Rect{960, 0, 320, 180}));
    EXPECT_FLOAT_EQ(map.aspect(), 16.0f / 9);
    expectNear(map.worldToScreenPoint({200, 0, 0}), {1120, 90, 10});
    // This pixel lies in both cameras' rectangles; the one with the greater depth wins.
    EXPECT_EQ(Camera::atScreenPoint(world, {1100, 100}), &map);
    EXPECT_EQ(Camera::atScreenPoint(world, {100, 600}), &main);
    EXPECT_EQ(Camera::main(world), &main);
    ASSERT_EQ(render().activeCameras().size(), 2u);
    EXPECT_EQ(render().activeCameras().back(), &map);
}

TEST_F(CameraTest, InactiveCameraNeitherDrawsNorIsMain) {
    Camera& main = camera();
    GameObject& other = world.createObject("Other");
    auto& second = other.addComponent<Camera>();
    main.gameObject().setActive(false);
    EXPECT_EQ(Camera::main(world), &second);
    second.setEnabled(false);
    EXPECT_EQ(Camera::main(world), nullptr);
    EXPECT_TRUE(render().activeCameras().empty());
}

TEST_F(CameraTest, RotatedCameraTurnsTheView) {
    Camera& cam = camera({0, 0, -10});
    cam.gameObject().transform().rotation = 90;  // the view's up is world -x
    // Five units along the view's up is half its height, so viewport y goes from 0.5 to 1.
    expectNear(cam.worldToViewportPoint({-5, 0, 0}), {0.5f, 1, 10});
    expectNear(cam.viewportToWorldPoint({0.5f, 1, 10}), {-5, 0, 0});
}

}  // namespace
}  // namespace tl::test
