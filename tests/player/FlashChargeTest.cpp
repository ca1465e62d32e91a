// The flash button's face: the shade that draws back while the flash re-arms, and the dimmed
// button with its no-oil sign while a flash costs more oil than the lantern holds.
#include "PlayerFixture.h"
#include "player/FlashCharge.h"

namespace tl::test {
namespace {

class FlashButtonFace : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        adjust = [this](PlayerFixture& f) {
            GameObject& button = f.world.createObject("FlashButton");
            face = &button.addComponent<FlashCharge>();
            face->flash = f.flash;
            face->image = &button.addComponent<ui::Image>();
            face->image->color = {1, 1, 0.9f, 1};
            face->shade = &f.world.createObject("Shade", &button).addComponent<ui::Image>();
            face->noOil = &f.world.createObject("NoOil", &button);
            if (oil) f.canvas->oilAmount = *oil;
        };
    }
    FlashCharge* face = nullptr;
    std::optional<float> oil;
};

TEST_F(FlashButtonFace, TheShadeDrawsBackAsTheFlashRearms) {
    load();
    run(0.05f);
    EXPECT_FLOAT_EQ(face->shade->fillAmount, 0) << "armed: no shade";
    flash->FlashBut();
    run(kFrame);
    EXPECT_NEAR(face->shade->fillAmount, 1, 0.02f);
    run(1.0f);
    EXPECT_NEAR(face->shade->fillAmount, 0.5f, 0.02f);
    run(1.0f);
    EXPECT_FLOAT_EQ(face->shade->fillAmount, 0);
    EXPECT_TRUE(flash->armed());
}

TEST_F(FlashButtonFace, TooLittleOilForAFlashDimsTheButtonAndShowsTheSign) {
    struct Case {
        float oil;
        bool enough;
    } cases[] = {{100, true}, {5, true}, {4.5f, false}, {0, false}};
    for (auto c : cases) {
        SCOPED_TRACE(c.oil);
        oil = c.oil;
        load();
        run(0.05f);
        EXPECT_EQ(face->noOil->activeSelf(), !c.enough);
        const Color shown = c.enough ? Color{1, 1, 0.9f, 1} : face->lowOilColor;
        EXPECT_EQ(face->image->color, shown);
    }
    // The flash that spends the last of it dims the button at once.
    oil = 5;
    load();
    run(0.05f);
    flash->FlashBut();
    run(kFrame);
    EXPECT_TRUE(face->noOil->activeSelf());
}

}  // namespace
}  // namespace tl::test
