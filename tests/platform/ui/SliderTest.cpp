// Sliders: value changes by code notify like the player's, pointer placement, fill and handle.
#include "UiFixture.h"

namespace tl::test {
namespace {

// Changes a slider's value by code, by pointer and through its reflected field, and checks the
// value and who is told about it. Two listeners are attached, a bound receiver method and a plain
// callback, and both should hear the same changes. The range starts at 0.0001 to 1, and tests that
// need round fractions lower the minimum to 0 first.
class SliderTest : public UiFixture {
protected:
    Receiver& target = receiver();
    GameObject& object = widget("MusicSlider", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 40});
    ui::Slider& slider = object.addComponent<ui::Slider>();
    std::vector<float> heard;

    SliderTest() {
        slider.minValue = 0.0001f;
        slider.maxValue = 1;
        // Starts at the top of the range before the listeners are attached, so a later 0.5 is a
        // real change and nothing has been heard yet.
        slider.setValueWithoutNotify(1);
        slider.onValueChanged.push_back(bind(target, "SetVolume"));
        slider.addListener([this](float v) { heard.push_back(v); });
    }
};

TEST_F(SliderTest, SettingTheValueByCodeNotifiesOnChange) {
    slider.setValue(0.5f);
    ASSERT_EQ(target.values, std::vector<float>{0.5f});
    EXPECT_EQ(heard, std::vector<float>{0.5f});
    slider.setValue(0.5f);
    EXPECT_EQ(target.values.size(), 1u) << "the same value is no change";
    slider.setValue(3);
    EXPECT_EQ(target.values.back(), 1) << "clamped to maxValue";
    slider.setValue(-1);
    EXPECT_EQ(target.values.back(), 0.0001f);
    // The receiver has heard 0.5, 1 and 0.0001 so far. The silent change to 0.7 must leave that
    // count at 3.
    slider.setValueWithoutNotify(0.7f);
    EXPECT_EQ(slider.value(), 0.7f);
    EXPECT_EQ(target.values.size(), 3u);
}

TEST_F(SliderTest, WholeNumbersRound) {
    slider.minValue = 0;
    slider.maxValue = 10;
    slider.wholeNumbers = true;
    slider.setValue(3.6f);
    EXPECT_EQ(slider.value(), 4);
}

TEST_F(SliderTest, PressAndDragSetTheValueAlongTheSlider) {
    // With the minimum at 0 the value equals the fraction along the bar: 100 of 400 pixels is
    // 0.25. A minimum of 0.0001 would give 0.250075, outside the tolerance.
    slider.minValue = 0;
    const Vec2 c = centre(object);  // the slider spans x from c.x - 200 to c.x + 200
    press({c.x - 100, c.y});
    EXPECT_NEAR(slider.value(), 0.25f, 1e-5f);
    drag({c.x + 1000, c.y + 300});  // the drag keeps the slider even off it, clamped
    EXPECT_NEAR(slider.value(), 1, 1e-5f);
    release({c.x, c.y});
    EXPECT_NEAR(slider.value(), 1, 1e-5f) << "release does not move it";
    // One notification comes from the press and one from the drag; the release adds none.
    ASSERT_EQ(target.values.size(), 2u);
    EXPECT_NEAR(target.values[0], 0.25f, 1e-5f);
}

TEST_F(SliderTest, FillAndHandleFollowTheValue) {
    slider.minValue = 0;
    GameObject& fill = widget("Fill", &object, {0, 0}, {0, 0}, {0, 0});
    GameObject& handle = widget("Handle", &object, {0, 0.5f}, {0, 0}, {20, 40});
    // The pivot decides which point of the handle sits at the value. With the pivot left at x 0,
    // the centre of the 20 wide handle would lie 10 pixels too far right.
    handle.getComponent<ui::RectTransform>()->pivot = {0.5f, 0.5f};
    slider.fillRect = Ref<GameObject>(&fill);
    slider.handleRect = Ref<GameObject>(&handle);
    slider.setValue(0.25f);
    ui.layoutNow();
    const ui::UiRect bar = object.getComponent<ui::RectTransform>()->rect();
    const ui::UiRect f = fill.getComponent<ui::RectTransform>()->rect();
    // A quarter of the 400 wide bar is 100 pixels from its left edge.
    EXPECT_NEAR(f.max.x, bar.min.x + 100, 1e-3f);
    EXPECT_NEAR(f.min.x, bar.min.x, 1e-3f);
    EXPECT_NEAR(handle.getComponent<ui::RectTransform>()->rect().center().x, bar.min.x + 100, 1e-3f);
}

TEST_F(SliderTest, ValueIsDataSetWithoutNotifying) {
    const TypeInfo* t = Registry::instance().find("Slider");
    ASSERT_NE(t, nullptr);
    // The field's address leads straight to the stored float, so the write passes by setValue and
    // no listener is told.
    const FieldInfo* f = t->field("value");
    ASSERT_NE(f, nullptr);
    *static_cast<float*>(f->address(slider)) = 0.3f;
    EXPECT_EQ(slider.value(), 0.3f);
    EXPECT_TRUE(target.values.empty());
}

}  // namespace
}  // namespace tl::test
