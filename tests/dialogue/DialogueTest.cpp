// Dialogue zones stop the level and show their sentences one by one; the first one waits a
// second; the panel holds every input while it is open; the first dialogue's last sentence
// shows arrows 8 and 9, and every closing hides the arrows.
#include <filesystem>

#include "dialogue/DialogueFixture.h"
#include "enemies/Enemy.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavigationSystem.h"

namespace tl::test {
namespace {

// Both zones share the same two buttons, so the test can tell the openings apart: the delayed one
// activates button alone, the immediate one activates button2.
TEST_F(DialogueTest, TheFirstZoneOpensAfterOneSecondAndLaterZonesAtOnce) {
    DialogueTrigger& first = zone("First", 3, {"Welcome."});
    DialogueTrigger& later = zone("Later", 6, {"A lever."});
    GameObject& b1 = world.createObject("Button");
    GameObject& b2 = world.createObject("Button2");
    b1.setActive(false);
    b2.setActive(false);
    first.button = later.button = &b1;
    first.button2 = later.button2 = &b2;
    world.step(kFrame);

    walkTo(3);
    // This run and the next bracket the delay: nothing at about 0.95 s, open by about 1.05 s.
    // Until then the clock runs at its normal rate.
    run(0.95f);
    EXPECT_FALSE(open());
    EXPECT_EQ(world.clock().timeScale(), 1);
    run(0.1f);
    ASSERT_TRUE(open());
    EXPECT_EQ(shown(), "Welcome.");
    EXPECT_EQ(world.clock().timeScale(), 0);
    EXPECT_TRUE(player->getComponent<PlayerMovement>()->paused);
    EXPECT_TRUE(panel->activeSelf() && overlay->activeSelf());
    EXPECT_FALSE(hudInteractable());
    EXPECT_FALSE(mapButton->interactable);
    EXPECT_TRUE(b1.activeSelf());
    EXPECT_FALSE(b2.activeSelf()) << "button2 is for the dialogues that open at once";
    press("Return");
    EXPECT_FALSE(open());

    walkTo(6);
    EXPECT_TRUE(open()) << "a later zone opens in the frame of the contact";
    EXPECT_EQ(shown(), "A lever.");
    EXPECT_TRUE(b2.activeSelf());
    press("Return");

    // Two seconds is twice the first zone's delay, so a wrongly repeated dialogue would show up
    // whether it opened at once or late.
    walkTo(3);
    run(2);
    EXPECT_FALSE(open()) << "a zone opens its dialogue once";
}

// Three sentences take three advances, each made with a different device, so one pass covers the
// pointer, the keyboard and the controller.
TEST_F(DialogueTest, EachAdvanceShowsOneSentenceAndTheLastClosesThePanel) {
    zone("Talk", 3, {"One.", "Two.", "Three."});
    world.step(kFrame);
    walkTo(3);
    run(1.05f);
    ASSERT_EQ(shown(), "One.");
    // High on the screen, far from the panel at the bottom edge: a tap need not hit the panel to
    // advance.
    const Vec2 anywhere{960, 300};
    struct Step {
        const char* how;
        std::function<void()> advance;
    };
    // The controller is connected and given a frame of its own before any of its buttons is used.
    auto& in = world.system<InputSystem>();
    in.controllerAdded(1);
    world.step(kFrame);
    const std::vector<Step> steps = {
        {"tap", [&] { tapScreen(anywhere); }},
        {"Space", [&] { press("Space"); }},
        {"controller A", [&] {
             in.controllerButton(1, ControllerButton::A, true);
             world.step(kFrame);
             in.controllerButton(1, ControllerButton::A, false);
         }},
    };
    // The third advance goes past the last sentence, so no text is left to show.
    const char* expected[] = {"Two.", "Three.", ""};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].how);
        steps[i].advance();
        EXPECT_EQ(shown(), expected[i]);
    }
    EXPECT_FALSE(open());
    EXPECT_FALSE(panel->activeSelf() || overlay->activeSelf());
    EXPECT_EQ(world.clock().timeScale(), 1);
    EXPECT_TRUE(hudInteractable());
    EXPECT_TRUE(mapButton->interactable);
    // Speed 3 for 0.5 s is 1.5 units, taking the player from 3 to 4.5. It would stay at 3 if
    // closing left the movement paused or the clock stopped.
    world.system<InputSystem>().setAxis("Horizontal", 1);
    run(0.5f);
    EXPECT_NEAR(player->position().x, 4.5f, 0.1f) << "the player walks again";
}

TEST_F(DialogueTest, TheFirstDialoguesLastSentenceShowsArrowsEightAndNineOnce) {
    zone("Intro", 3, {"Hello.", "Walk on."});
    zone("Next", 6, {"Only."});
    GameObject& roomArrow = world.createObject("RoomArrow");
    roomArrow.setActive(false);
    // Appended after the fixture's ten, so this arrow has index 10. The manager and the arrow zone
    // below refer to the same object.
    manager->arrows.emplace_back(&roomArrow);
    GameObject& shows = world.createObject("ArrowZone");
    shows.setPosition({9, 0, 0});
    auto& box = shows.addComponent<BoxCollider>();
    box.size = {1, 4};
    box.isTrigger = true;
    shows.addComponent<TutorialArrows>().arrows = {&roomArrow};
    world.step(kFrame);
    // Returns the index of each active arrow, so comparing the whole list also catches an arrow
    // that should have stayed hidden.
    auto shownArrows = [&] {
        std::vector<std::size_t> on;
        for (std::size_t i = 0; i < manager->arrows.size(); ++i)
            if (manager->arrows[i]->activeSelf()) on.push_back(i);
        return on;
    };

    walkTo(3);
    run(1.05f);
    EXPECT_TRUE(shownArrows().empty());
    press("Return");
    EXPECT_EQ(shown(), "Walk on.");
    EXPECT_EQ(shownArrows(), (std::vector<std::size_t>{8, 9}));
    press("Return");
    EXPECT_TRUE(shownArrows().empty()) << "closing hides the arrows";

    // The only sentence here is also the last one, so the hint would appear again if it depended
    // on the last sentence alone.
    walkTo(6);
    EXPECT_EQ(shown(), "Only.") << "a one-sentence dialogue after the first";
    EXPECT_TRUE(shownArrows().empty()) << "the hint is shown once per level";
    press("Return");

    walkTo(9);
    EXPECT_EQ(shownArrows(), (std::vector<std::size_t>{10})) << "an arrow zone shows its own arrows";
}

TEST_F(DialogueTest, SpanishIsShownWhenChosenAndEnglishWhenTheZoneHasNoSpanish) {
    // The language is held in two separate flags, so both are set to keep them from contradicting
    // each other.
    dataManager->english = false;
    dataManager->spanish = true;
    // The inverted marks take more than one byte each in UTF-8, so the comparison also shows that
    // such text arrives whole.
    zone("Intro", 3, {"Welcome."}, {"¡Bienvenido! ¿Listo?"});
    zone("Plain", 6, {"English only."});
    world.step(kFrame);
    walkTo(3);
    run(1.05f);
    EXPECT_EQ(shown(), "¡Bienvenido! ¿Listo?");
    press("Return");
    walkTo(6);
    EXPECT_EQ(shown(), "English only.");
}

// Tries the level's keys, buttons and a HUD tap against an open panel, then repeats F and Space
// after it closes. The repeats prove that the lever was in reach and the flash ready, so the
// earlier silence came from the panel.
TEST_F(DialogueTest, NothingElseActsWhileTheDialogueIsOpen) {
    zone("Talk", 3, {"One.", "Two."});
    GameObject& lever = world.createObject("Lever");
    lever.setPosition({4, 0, 0});
    lever.addComponent<BoxCollider>().size = {0.5f, 0.5f};
    struct TapCounter : Component {
        int taps = 0;
        void onTap() override { ++taps; }
    };
    auto& taps = lever.addComponent<TapCounter>();
    world.step(kFrame);
    walkTo(3);
    player->setRotation(0);  // facing the lever, within reach of F
    run(1.05f);
    ASSERT_TRUE(open());
    const float oil = canvas().oilAmount;
    // A save may already exist before the test, so its presence is compared before and after
    // instead of being expected to be absent.
    const bool saved = std::filesystem::exists(DataManager::savePath());

    press("Space");  // Flash's key too: it only reads on
    EXPECT_EQ(shown(), "Two.");
    press("F");
    press("E");
    press("N");  // the development keys rest too
    auto& in = world.system<InputSystem>();
    in.controllerAdded(1);
    for (ControllerButton b : {ControllerButton::X, ControllerButton::Y}) {  // Flash's and Torch's buttons
        in.controllerButton(1, b, true);
        world.step(kFrame);
        in.controllerButton(1, b, false);
        // The release gets its own frame, so X is up again before Y goes down.
        world.step(kFrame);
    }
    EXPECT_EQ(shown(), "Two.") << "X and Y, keys of the level, and the development key left the panel as it was";
    EXPECT_EQ(std::filesystem::exists(DataManager::savePath()), saved) << "N saved nothing";
    // The second sentence is the last, so this tap, aimed at the flash button's own spot, closes
    // the dialogue.
    tapScreen(*world.system<ui::UiSystem>().screenPointOf(flashButton->gameObject()));
    EXPECT_FALSE(open()) << "the tap on the HUD's flash button was the panel's: it closed";
    EXPECT_EQ(canvas().oilAmount, oil) << "no flash, no oil spent";
    EXPECT_FALSE(flash->flashCol->enabled()) << "the flash area stays off";
    EXPECT_TRUE(flash->armed());
    EXPECT_EQ(taps.taps, 0) << "F taps nothing while the panel is up";
    EXPECT_FALSE(footsteps->isPlaying());

    // The frame after: the game hears its keys again.
    press("F");
    EXPECT_EQ(taps.taps, 1);
    press("Space");
    EXPECT_EQ(canvas().oilAmount, oil - flash->oilConsume);
}

// Space is bound to both Continue and Flash. The press closes the panel within a single step, and
// the flash must not answer the same press once the panel is gone.
TEST_F(DialogueTest, TheKeyThatClosesTheDialogueActsOnNothingElse) {
    zone("Talk", 3, {"Only."});
    world.step(kFrame);
    walkTo(3);
    run(1.05f);
    ASSERT_TRUE(open());
    const float oil = canvas().oilAmount;
    press("Space");
    EXPECT_FALSE(open());
    EXPECT_EQ(canvas().oilAmount, oil) << "the Space that closed the panel fired no flash";
}

TEST_F(DialogueTest, ADialogueEnteredWhileTheMummyIsLooseFreezesItAndItsSound) {
    std::string error;
    // With one-unit cells the floor spans x 1 to 13 and y 1 to 4. The player starts near the west
    // end, the mummy in the last floor cell to the east, and the zone lies between them.
    auto grid = NavGrid::fromRows({"##############", "#............#", "#............#", "#............#",
                                   "##############"},
                                  ".", error);
    ASSERT_TRUE(grid) << error;
    ASSERT_TRUE(world.system<NavigationSystem>().build(*grid, 0.35f));
    moveTo(*player, {2.5f, 2.5f});
    // zone() places its box at y 0, so it is moved to the middle row, where its height of 4 covers
    // the whole floor from side to side.
    zone("Talk", 6.5f, {"Run!"}).gameObject().setPosition({6.5f, 2.5f, 0});
    GameObject& m = world.createObject("Mummy");
    m.setTag("Mummy");
    m.setPosition({12.5f, 2.5f, 0});
    m.addComponent<Rigidbody>().bodyType = "kinematic";
    auto& agent = m.addComponent<NavAgent>();
    agent.speed = 1;
    // The mummy is still over 5 units from the player when the dialogue opens, so it is the
    // dialogue and not this distance that halts it.
    agent.stoppingDistance = 1;
    auto& feet = m.addComponent<AudioSource>();
    feet.setClip(silence("walk"));
    feet.setLoop(true);
    m.addComponent<Enemy>().source1 = &feet;
    // The flag lives on the player's movement, not on the zone. Clearing it skips the one-second
    // wait, so the freeze can be checked from a known frame.
    player->getComponent<PlayerMovement>()->firstDialogue = false;  // this zone opens at once
    run(0.5f);
    ASSERT_TRUE(feet.isPlaying());

    moveTo(*player, {6.5f, 2.5f});
    world.step(kFrame);
    ASSERT_TRUE(open());
    const Vec3 at = m.position();
    // At speed 1 the mummy could cover 2 units in this time, so an exact match of positions shows
    // a real standstill.
    run(2);
    EXPECT_EQ(m.position(), at) << "the mummy stands still";
    EXPECT_FALSE(feet.isPlaying()) << "and its steps are not heard";

    press("Return");
    run(0.5f);
    // Half a second at speed 1 allows at most about 0.5 units; asking for 0.2 leaves time to set
    // off. The player is to the west, so x must fall.
    EXPECT_LT(m.position().x, at.x - 0.2f) << "it walks on once the dialogue closes";
    EXPECT_TRUE(feet.isPlaying());
}

}  // namespace
}  // namespace tl::test
