// Sarcophagi: opening by a close tap while the game runs, the treasure rising a second later, and
// the tutorial sarcophagus's hint panels.
#include "LevelFixture.h"
#include "level/Treasure.h"
#include "level/TreasureBox.h"

namespace tl::test {
namespace {

class Sarcophagi : public LevelTest {
protected:
    /// A sarcophagus at (0, 0, 2): a trigger box, an animator, an opening sound, and its first
    /// child half a unit up, where the treasure "Gem" rises.
    TreasureBox& makeSarcophagus() {
        GameObject& s = world.createObject("Sarcophagus");
        // The z of 2 lets a test see whether the treasure takes its depth from the sarcophagus.
        s.setPosition({0, 0, 2});
        auto& box = s.addComponent<BoxCollider>();
        box.size = {3, 3};
        box.isTrigger = true;
        s.addComponent<Animator>().controller = parameterController();
        s.addComponent<AudioSource>().setClip(silence("lid"));
        // This position is relative to the parent, so in the world the point lies at (0, 0.5, 2).
        // It must stay the first child, because the treasure rises there.
        world.createObject("TreasurePoint", &s).transform().position = {0, 0.5f, 0};
        auto& b = s.addComponent<TreasureBox>();
        GameObject& gem = spriteTemplate("Gem");
        gem.addComponent<Treasure>().speed = 0;  // stays where it rose
        // The template has to be in place before the sarcophagus is opened.
        b.treasure.root = &gem;
        return b;
    }
    // The tap lands on the centre of the sarcophagus wherever the player stands, so only the
    // player's distance varies between tests.
    void tap() { physics().tapAt({0, 0}); }
    std::size_t gems() const { return named("Gem").size(); }
};

TEST_F(Sarcophagi, ATapFromAtMostTwoUnitsOpensItAndTheTreasureRisesASecondLater) {
    // The limit of two units is inclusive and measured in a straight line. (2, 0) and (0, -2) are
    // exactly 2 away and open it. (1.5, 1.5) is under 2 on each axis but about 2.12 away, so it
    // does not.
    struct Case {
        Vec2 player;
        bool opens;
    } cases[] = {{{1, 0}, true}, {{2, 0}, true}, {{0, -2}, true}, {{2.01f, 0}, false}, {{1.5f, 1.5f}, false}};
    for (auto k : cases) {
        SCOPED_TRACE(std::to_string(k.player.x) + ", " + std::to_string(k.player.y));
        for (GameObject* o : world.roots()) world.destroy(*o);
        // Ends the frame so that no gem or player from the previous case is found by name or tag.
        world.endFrame();
        makePlayer(k.player);
        TreasureBox& b = makeSarcophagus();
        world.step(kFrame);
        tap();
        EXPECT_EQ(b.closed(), !k.opens);
        EXPECT_EQ(b.gameObject().getComponent<Animator>()->getBool("Open"), k.opens);
        EXPECT_EQ(b.gameObject().getComponent<AudioSource>()->isPlaying(), k.opens);
        // 0.95 s and then 0.1 s more enclose the one-second delay: nothing yet at 0.95, the gem
        // there at 1.05.
        run(0.95f);
        EXPECT_EQ(gems(), 0u);
        run(0.1f);
        // Has to stop on failure, since front() below may not be called on an empty list.
        ASSERT_EQ(gems(), k.opens ? 1u : 0u);
        if (k.opens) {
            EXPECT_EQ(named("Gem").front()->position(), (Vec3{0, 0.5f, 2})) << "at the first child's place, z included";
            EXPECT_EQ(named("Gem").front()->rotation(), 0);
        }
    }
}

TEST_F(Sarcophagi, ATapWhileThePauseHoldsTheGameDoesNothingEvenFromClose) {
    makePlayer({1, 0});
    TreasureBox& b = makeSarcophagus();
    world.step(kFrame);
    world.clock().setTimeScale(0);
    world.step(kFrame);
    tap();
    // Time runs again before the wait, so a treasure wrongly set going by the tap would have its
    // full second to rise.
    world.clock().setTimeScale(1);
    run(1.5f);
    EXPECT_TRUE(b.closed());
    EXPECT_EQ(gems(), 0u);
}

TEST_F(Sarcophagi, ASecondTapOnAnOpenedSarcophagusRaisesNoSecondTreasure) {
    makePlayer({1, 0});
    makeSarcophagus();
    world.step(kFrame);
    tap();
    // The second tap falls half a second after the first, before the treasure has risen, and the
    // third comes well after it. Neither may start another.
    run(0.5f);
    tap();
    run(2.0f);
    tap();
    run(2.0f);
    EXPECT_EQ(gems(), 1u);
}

TEST_F(Sarcophagi, TheTutorialSarcophagusShowsItsHintWhileTouchedAndHidesItForGoodWhenOpened) {
    makePlayer({-10, 0});
    TreasureBox& b = makeSarcophagus();
    b.tutorialBox = true;
    GameObject& canvasPanel = world.createObject("HintCanvas");
    auto& panelAnim = canvasPanel.addComponent<Animator>();
    panelAnim.controller = parameterController();
    canvasPanel.setActive(false);
    b.canvasPanel = &canvasPanel;
    b.panelAnim = &panelAnim;
    b.sarcofagoPanel = &world.createObject("SarcHint");
    // The sarcophagus hint starts off and the lever hint on, so touching the sarcophagus has to
    // switch both.
    b.sarcofagoPanel->setActive(false);
    b.palancaPanel = &world.createObject("LeverHint");
    world.step(kFrame);

    moveTo(*player, {1, 0});
    run(0.1f);
    EXPECT_TRUE(canvasPanel.activeSelf());
    EXPECT_TRUE(b.sarcofagoPanel->activeSelf());
    EXPECT_FALSE(b.palancaPanel->activeSelf());
    EXPECT_TRUE(panelAnim.getBool("Open"));

    moveTo(*player, {-10, 0});
    run(0.1f);
    EXPECT_FALSE(panelAnim.getBool("Open"));
    EXPECT_FALSE(b.sarcofagoPanel->activeSelf());
    EXPECT_TRUE(canvasPanel.activeSelf()) << "the canvas stays";

    // The hint must be showing again before the tap, so that opening has something to hide.
    moveTo(*player, {1, 0});
    run(0.1f);
    tap();
    // Checked without a step in between: the tap itself switches the canvas off.
    EXPECT_FALSE(canvasPanel.activeSelf());
    b.sarcofagoPanel->setActive(true);  // whatever the panels show now, the hint leaves them be
    run(0.5f);
    moveTo(*player, {-10, 0});
    run(0.1f);
    EXPECT_FALSE(canvasPanel.activeSelf());
    EXPECT_TRUE(b.sarcofagoPanel->activeSelf());
    // An ordinary departure would have cleared this flag and the panel, as it did above. Both
    // staying on shows that contact no longer drives the hint once the sarcophagus is open.
    EXPECT_TRUE(panelAnim.getBool("Open"));
}

}  // namespace
}  // namespace tl::test
