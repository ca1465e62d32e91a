// Real pixels from SDL's software renderer: a HUD label and a gauge show where they should.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlGraphics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace tl::test {
namespace {

// Draws one frame of a small canvas in memory and counts bright pixels in chosen rectangles of the
// picture. A pixel counts when its red is above 0.5, which accepts the pure red gauge. The
// rectangles leave out their right and bottom edges, so neighbours share no pixel, and their y
// runs down from the top.
int lit(const Image& img, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += img.at(x, y).r > 0.5f;
    return n;
}

TEST(PixelTest, HudLabelAndGaugeReachTheScreen) {
    auto graphics = SdlGraphics::software(320, 180);
    ASSERT_TRUE(graphics);
    World world;
    auto& render = world.system<RenderSystem>();
    render.setGraphics(*graphics);
    world.system<ui::UiSystem>();
    GameObject& canvas = world.createObject("Canvas");
    // The reference size equals the surface, so the scale is 1 and one unit is one pixel.
    canvas.addComponent<ui::Canvas>().referenceResolution = {320, 180};

    GameObject& label = world.createObject("Label", &canvas);
    auto& lr = label.addComponent<ui::RectTransform>();
    lr.anchorMin = lr.anchorMax = lr.pivot = {0, 1};  // top-left corner, 160 x 60
    lr.sizeDelta = {160, 60};
    auto& text = label.addComponent<ui::Text>();
    text.text = "HUD";
    text.fontSize = 40;

    GameObject& gauge = world.createObject("Gauge", &canvas);
    auto& gr = gauge.addComponent<ui::RectTransform>();
    gr.anchorMin = gr.anchorMax = gr.pivot = {1, 0};  // bottom-right corner, 100 x 20
    gr.sizeDelta = {100, 20};
    auto& image = gauge.addComponent<ui::Image>();
    image.color = {1, 0, 0, 1};
    image.fillAmount = 0.5f;

    world.step(1.0f / 60);
    const Image shot = render.renderToImage();
    ASSERT_EQ(shot.width, 320);
    EXPECT_GT(lit(shot, 0, 0, 160, 60), 200) << "the label's glyphs are drawn in its corner";
    // The rectangle stops at row 150 because the gauge begins at row 160.
    EXPECT_EQ(lit(shot, 160, 0, 320, 150), 0) << "nothing else is lit";
    // The gauge covers x 220 to 320 and y 160 to 180. Filled to 0.5, exactly 50 columns of 20 rows
    // must be lit, 1000 pixels.
    EXPECT_EQ(lit(shot, 220, 160, 270, 180), 50 * 20) << "the gauge's left half is full";
    EXPECT_EQ(lit(shot, 270, 160, 320, 180), 0) << "its right half is empty";
}

}  // namespace
}  // namespace tl::test
