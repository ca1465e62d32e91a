// A frame with no pointer, key or button does no interface work in its input step. Whatever asks
// the interface afterwards still sees it as it is: the modal panel game code opened, where its
// buttons stand, and the focus moved off the widget the panel shut out.
#include "UiFixture.h"

namespace tl::test {
namespace {

class QuietFrameTest : public UiFixture {
protected:
    QuietFrameTest() : UiFixture({1920, 1080}, false) {  // headless: no drawing lays it out
        overlay.addComponent<ui::CanvasGroup>().modal = true;
        overlay.setActive(false);
    }
    ui::Button& flash = button("Flash", {-600, -300});
    GameObject& top = makeCanvas();
    GameObject& overlay = widget("Overlay", &top, {0.5f, 0.5f}, {0, 0}, {800, 400});
    ui::Button& next = button("Next", {0, 0}, {200, 100}, &overlay);
};

TEST_F(QuietFrameTest, LookUpsSeeWhatGameCodeChangedMeanwhile) {
    in.keyDown("Down");  // shows the focus, on the only button
    frame();
    in.keyUp("Down");
    ASSERT_EQ(ui.focused(), &flash.gameObject());
    const auto checks = ui.layout().checks();
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(ui.layout().checks(), checks) << "quiet frames lay nothing out";

    overlay.setActive(true);  // as a dialogue opens its panel
    frame();
    EXPECT_TRUE(ui.modalOpen());
    EXPECT_EQ(ui.focused(), &next.gameObject()) << "the focus moves into the panel";
    const auto at = ui.screenPointOf(next.gameObject());
    ASSERT_TRUE(at.has_value());
    EXPECT_EQ(ui.widgetAt(*at), static_cast<ui::Widget*>(&next));
    EXPECT_FALSE(ui.reachable(flash.gameObject()));
}

}  // namespace
}  // namespace tl::test
