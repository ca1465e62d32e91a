// A modal group holds the whole input while it is up: its own widgets take presses and input
// actions, nothing behind it does, the world gets no press, and game code reads no action.
#include "UiFixture.h"

namespace tl::test {
namespace {

class ModalTest : public UiFixture {
protected:
    Receiver& hud = receiver();
    Receiver& panel = receiver();
    ui::Button& flash = button("Flash", {-600, -300});
    GameObject& top = makeCanvas();  // drawn over the HUD canvas
    GameObject& overlay = widget("Overlay", &top, {0.5f, 0.5f}, {0, 0}, {800, 400});
    ui::Button& next = button("Next", {0, 0}, {200, 100}, &overlay);
    std::vector<Vec2> worldPresses;

    ModalTest() {
        top.getComponent<ui::Canvas>()->sortingOrder = 10;
        overlay.addComponent<ui::CanvasGroup>().modal = true;
        flash.onClick.push_back(bind(hud, "Clicked"));
        flash.inputAction = "Flash";
        next.onClick.push_back(bind(panel, "Clicked"));
        next.inputAction = "Continue";
        in.bindAction({"Flash", {"Space"}, {}});
        in.bindAction({"Continue", {"Return", "Space"}, {ControllerButton::A}});
        in.bindAction({"Interact", {"F", "Return"}, {ControllerButton::A}});
        ui.setWorldPressHandler([this](const ui::WorldPress& p) { worldPresses.push_back(p.screen); });
    }
    void key(const char* name) {
        in.keyDown(name);
        frame();
        in.keyUp(name);
    }
};

TEST_F(ModalTest, OnlyTheModalGroupsWidgetsTakePresses) {
    overlay.setActive(false);
    const Vec2 hudButton = centre(flash.gameObject());
    click(hudButton);
    EXPECT_EQ(hud.clicks, 1);
    click({100, 1000});
    EXPECT_EQ(worldPresses.size(), 1u) << "no modal group: a press on nothing is the world's";

    overlay.setActive(true);
    world.clock().setTimeScale(0);
    click(hudButton);
    click({100, 1000});
    EXPECT_EQ(hud.clicks, 1) << "the HUD is behind the modal group";
    EXPECT_EQ(worldPresses.size(), 1u) << "beside the panel is nowhere, not the level";
    EXPECT_TRUE(ui.modalOpen());
    EXPECT_FALSE(ui.reachable(flash.gameObject()));
    EXPECT_TRUE(ui.reachable(next.gameObject()));

    click(centre(next.gameObject()));
    EXPECT_EQ(panel.clicks, 1);
}

TEST_F(ModalTest, ActionsReachOnlyTheModalGroupAndGameCodeReadsNone) {
    key("Space");  // Flash and Continue share Space; only the modal's button may hear it
    EXPECT_EQ(panel.clicks, 1);
    EXPECT_EQ(hud.clicks, 0);
    in.keyDown("F");
    frame();
    EXPECT_FALSE(in.actionPressed("Interact")) << "held while the modal group is up";
    EXPECT_TRUE(in.getKeyDown("F")) << "the key itself still reads, for recorders";
    in.keyUp("F");

    // The press that closes the panel is the panel's alone, in the frame it closes.
    next.addListener([this] { overlay.setActive(false); });
    in.keyDown("Return");
    frame();
    EXPECT_EQ(panel.clicks, 2);
    EXPECT_FALSE(ui.modalOpen());
    EXPECT_FALSE(in.actionPressed("Interact"));
    in.keyUp("Return");
    in.keyDown("Space");
    frame();
    EXPECT_EQ(hud.clicks, 1) << "with the panel gone the HUD hears its action again";
    in.keyUp("Space");
    in.keyDown("F");
    frame();
    EXPECT_TRUE(in.actionPressed("Interact"));
}

TEST_F(ModalTest, AButtonHeldWhenTheModalGroupOpensDoesNotClickOnRelease) {
    overlay.setActive(false);
    const Vec2 c = centre(flash.gameObject());
    press(c);
    overlay.setActive(true);
    release(c);
    EXPECT_EQ(hud.clicks, 0);
    EXPECT_FALSE(flash.held());
}

}  // namespace
}  // namespace tl::test
