// The tutorial's lever hint: shown to circle colliders only, dismissed for good by a close tap.
#include "LevelFixture.h"
#include "level/PalancaTutorial.h"

namespace tl::test {
namespace {

class LeverHint : public LevelTest {
protected:
    // The player starts ten units off, so nothing touches the lever yet. The two panels start the
    // wrong way round, the sarcophagus hint on and the lever hint off, so a test can tell that the
    // hint switched both. The closing step lets the components start before a test moves anything.
    void SetUp() override {
        makePlayer({-10, 0});
        GameObject& lever = world.createObject("Lever");
        auto& zone = lever.addComponent<BoxCollider>();
        // The box reaches 1.5 units from the lever's centre, so a player at 1.01 is still touching
        // it while too far away to dismiss the hint.
        zone.size = {3, 3};
        zone.isTrigger = true;
        hint = &lever.addComponent<PalancaTutorial>();
        GameObject& canvasPanel = world.createObject("HintCanvas");
        anim = &canvasPanel.addComponent<Animator>();
        anim->controller = parameterController();
        canvasPanel.setActive(false);
        hint->canvasPanel = &canvasPanel;
        hint->panelAnim = anim;
        hint->sarcofagoPanel = &world.createObject("SarcHint");
        hint->palancaPanel = &world.createObject("LeverHint");
        hint->palancaPanel->setActive(false);
        world.step(kFrame);
    }
    // Needs both the lever panel and the animator's flag. The canvas is checked apart from them
    // because it stays active after the hint has closed.
    bool shown() const { return hint->palancaPanel->activeSelf() && anim->getBool("Open"); }

    PalancaTutorial* hint = nullptr;
    Animator* anim = nullptr;
};

TEST_F(LeverHint, ShowsForACircleColliderOnlyAndHidesWhenItLeaves) {
    // A box on a moving body touches the lever too, but it is not the player's kind of collider.
    GameObject& crate = world.createObject("Crate");
    crate.setPosition({-10, 5});
    crate.addComponent<Rigidbody>().bodyType = "kinematic";
    crate.addComponent<BoxCollider>();
    world.step(kFrame);
    moveTo(crate, {0, 0});
    run(0.1f);
    EXPECT_FALSE(shown());
    // The canvas must still be off too: the crate's touch may not get as far as switching on the
    // parent panel.
    EXPECT_FALSE(hint->canvasPanel->activeSelf());

    moveTo(*player, {0.5f, 0});
    run(0.1f);
    EXPECT_TRUE(shown());
    EXPECT_TRUE(hint->canvasPanel->activeSelf());
    EXPECT_FALSE(hint->sarcofagoPanel->activeSelf());

    moveTo(crate, {-10, 5});
    run(0.1f);
    EXPECT_TRUE(shown()) << "the box leaving hides nothing";

    moveTo(*player, {-10, 0});
    run(0.1f);
    EXPECT_FALSE(shown());
    EXPECT_FALSE(hint->palancaPanel->activeSelf());
    // Leaving clears the flag and the lever panel but leaves the canvas on.
    EXPECT_TRUE(hint->canvasPanel->activeSelf());
}

TEST_F(LeverHint, ATapFromAtMostOneUnitDismissesItForGood) {
    // Just over the limit of one unit, yet inside the trigger: the hint is up, and the tap must
    // leave it up.
    moveTo(*player, {1.01f, 0});
    run(0.1f);
    physics().tapAt({0, 0});
    EXPECT_TRUE(hint->closed()) << "too far";
    EXPECT_TRUE(shown());

    // Exactly one unit is accepted, so the comparison has to include its limit.
    moveTo(*player, {1, 0});
    run(0.1f);
    physics().tapAt({0, 0});
    EXPECT_FALSE(hint->closed());
    EXPECT_FALSE(shown());
    EXPECT_FALSE(hint->sarcofagoPanel->activeSelf());

    // The player has to leave and come back to make a new contact. Standing still would not show
    // whether a later entry brings the hint back.
    moveTo(*player, {-10, 0});
    run(0.1f);
    moveTo(*player, {0.5f, 0});
    run(0.1f);
    EXPECT_FALSE(shown()) << "dismissed hints no longer show";
}

}  // namespace
}  // namespace tl::test
