// The treasure chamber: dealing the sarcophagi, data it cannot deal, the mummy's release and
// speed-ups, the exit and its messages.
#include "ChamberFixture.h"

namespace tl::test {
namespace {

using Chamber = ChamberTest;

// Three positions are the fewest that can be dealt, and the three treasures fill them all. That
// leaves no free position for a mummy, so SpawnMummy must do nothing at all: spawnedMummy stays
// false, no object carries the tag, and no error is logged, because a full chamber is valid data.
TEST_F(Chamber, ThreePositionsAllHoldTreasureAndNoMummyIsEverSetLoose) {
    makePlayer();
    makeChamber({{}, {}, {}});
    world.step(kFrame);
    for (int n = 1; n <= 3; ++n) ASSERT_NE(sarcophagusWith(n), nullptr) << "treasure " << n;
    for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(pos(i).treasureSpawned);
    EXPECT_TRUE(named("EmptySarc").empty());
    // One call for each treasure a player can take, so a later call is shown to be as harmless as
    // the first.
    for (int take = 0; take < 3; ++take) chamber->SpawnMummy();
    EXPECT_FALSE(chamber->spawnedMummy);
    EXPECT_EQ(world.findWithTag("Mummy"), nullptr);
    EXPECT_TRUE(errors.empty());
}

// The deal is random, so one seed would prove little. Forty seeds are dealt, and each deal must
// satisfy the rules that hold for every deal, whichever positions were drawn.
TEST_F(Chamber, EachPositionGetsOneSarcophagusAtItsPlaceAndTheFlaggedOnesNeverTheFirstTreasure) {
    // Positions 0 and 1 are flagged by level data; over many deals they still take the second or
    // third treasure, and an empty sarcophagus when they hold none.
    const std::vector<Flags> flags = {{true, false}, {false, true}, {}, {}, {}};
    // Collected over all seeds, because a single deal may well leave both flagged positions empty.
    // Without it the test would also pass if flagged positions were never given a treasure.
    bool flaggedHeldALaterTreasure = false;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        // Seeding before the chamber is built makes each deal repeatable, so the seed printed by a
        // failure is enough to replay it.
        world.random().reseed(seed);
        // The previous seed's objects must be gone before the next chamber is built, or its
        // sarcophagi would be counted along with the new ones.
        for (GameObject* o : world.roots()) world.destroy(*o);
        world.endFrame();
        makePlayer();
        makeChamber(flags);
        world.step(kFrame);

        // Counts the sarcophagi standing at each position, full or empty. With five positions,
        // three treasures and two empty ones must add up to exactly one each; a 0 would be a gap
        // and a 2 a doubled place.
        std::vector<int> covered(flags.size(), 0);
        for (int n = 1; n <= 3; ++n) {
            GameObject* s = sarcophagusWith(n);
            ASSERT_NE(s, nullptr) << "seed " << seed;
            const int at = positionOf(*s);
            // A negative index means the sarcophagus matches no position. The check has to be
            // fatal, since the index is cast to an unsigned type and used for element access right
            // after.
            ASSERT_GE(at, 0) << "at a position's place and rotation";
            EXPECT_TRUE(pos(static_cast<std::size_t>(at)).treasureSpawned);
            // Positions 0 and 1 carry the flags, so the first treasure may only stand at index 2,
            // 3 or 4. Treasures 2 and 3 may stand anywhere.
            if (n == 1) EXPECT_GE(at, 2) << "seed " << seed << ": the first treasure avoids flagged positions";
            else flaggedHeldALaterTreasure = flaggedHeldALaterTreasure || at < 2;
            ++covered[static_cast<std::size_t>(at)];
        }
        for (GameObject* e : named("EmptySarc")) {
            const int at = positionOf(*e);
            ASSERT_GE(at, 0);
            EXPECT_FALSE(pos(static_cast<std::size_t>(at)).treasureSpawned);
            ++covered[static_cast<std::size_t>(at)];
        }
        EXPECT_EQ(covered, std::vector<int>(flags.size(), 1)) << "seed " << seed;
        // The flags are input to the deal. Position 0 must keep emptySarcSpawned and position 1
        // mummySpawned, even when a treasure was placed there.
        EXPECT_TRUE(pos(0).emptySarcSpawned && pos(1).mummySpawned) << "the deal changes no level data flag";
    }
    EXPECT_TRUE(flaggedHeldALaterTreasure);
}

// Each row breaks one thing and expects the same outcome: nothing is placed, not even an empty
// sarcophagus, and the error names the field at fault.
TEST_F(Chamber, DataThatCannotBeDealtPlacesNothingAndSaysWhy) {
    struct Case {
        const char* name;
        std::vector<Flags> flags;
        // Applied to a finished chamber just before its first frame. It is null in the rows whose
        // flags alone make the data impossible to deal.
        std::function<void(TreasuresController&)> spoil;
        // The field as the error must spell it. List entries are named by zero-based index, so a
        // stray object pushed behind three good positions is reported as sarcophagusPos[3].
        std::string field;
    } cases[] = {
        {"two positions", {{}, {}}, nullptr, "sarcophagusPos"},
        {"every position flagged", {{true, false}, {false, true}, {true, true}, {true, false}}, nullptr,
         "sarcophagusPos"},
        {"an entry without TreasurePos", {{}, {}, {}},
         [this](TreasuresController& c) { c.sarcophagusPos.push_back(&world.createObject("Stray")); },
         "sarcophagusPos[3]"},
        {"an empty entry", {{}, {}, {}}, [](TreasuresController& c) { c.sarcophagusPos[1] = nullptr; },
         "sarcophagusPos[1]"},
        {"no sarcophagus template", {{}, {}, {}}, [](TreasuresController& c) { c.sarcophagus = {}; },
         "sarcophagus"},
        {"no second treasure", {{}, {}, {}}, [](TreasuresController& c) { c.treasure2 = {}; }, "treasure2"},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.name);
        for (GameObject* o : world.roots()) world.destroy(*o);
        world.endFrame();
        // Cleared for each row, or a message left by an earlier row with the same field could
        // satisfy the check below.
        errors.clear();
        makePlayer();
        TreasuresController& c = makeChamber(k.flags);
        // This must come before the step, because the controller checks its data and deals in its
        // first frame.
        if (k.spoil) k.spoil(c);
        world.step(kFrame);  // would never return if the draws ran
        EXPECT_TRUE(named("Sarcophagus").empty());
        EXPECT_TRUE(named("EmptySarc").empty());
        EXPECT_TRUE(logged({"TreasuresController", "TController", "scene \"Level1\"", k.field, "no sarcophagus placed"}))
            << (errors.empty() ? "no error" : errors.front());
    }
}

// Six positions hold three treasures, which leaves three free. One of those is flagged below, so
// two remain and both searches end inside the list.
TEST_F(Chamber, TheMummyIsSetLooseBesideTheFirstFreePositionOnTheGroundWithItsOwnRotation) {
    makePlayer();
    makeChamber({{}, {}, {}, {}, {}, {}});
    world.step(kFrame);
    // Flag the first position that holds no treasure: the mummy passes it over for the next one.
    std::size_t skip = 0;
    while (pos(skip).treasureSpawned) ++skip;
    // Set after the deal, so it affects only the search for the mummy's place and not where the
    // treasures went.
    pos(skip).mummySpawned = true;
    // The search goes on from the flagged position. With treasures at 0, 2 and 3, skip is 1 and
    // the mummy belongs at 4.
    std::size_t expected = skip + 1;
    while (pos(expected).treasureSpawned) ++expected;

    chamber->SpawnMummy();
    ASSERT_TRUE(chamber->spawnedMummy);
    GameObject* mummy = world.findWithTag("Mummy");
    ASSERT_NE(mummy, nullptr);
    const Vec3 at = chamber->sarcophagusPos[expected]->position();
    // The mummy stands two units to the left of the position, and its z is 0 whatever the
    // position's own z is.
    EXPECT_EQ(mummy->position(), (Vec3{at.x - 2, at.y, 0}));
    EXPECT_EQ(mummy->rotation(), kMummyRotation) << "the template's, not the position's";
    EXPECT_TRUE(chamber->mummyAppearsTextEn->activeSelf());
    EXPECT_FALSE(chamber->mummyAppearsTextSp->activeSelf());
    // The release shows only its own message; the exit's text waits for OpenEntrance.
    EXPECT_FALSE(chamber->exitTextEn->activeSelf());
}

// The first call releases the mummy and each of the two after it adds 0.5, so the expected speed
// is the template's plus 1.0. Both rows must reach the same figure: a speed-up requested before
// the copy has run its first frame may not be lost.
TEST_F(Chamber, EachLaterReleaseMakesTheMummyHalfAUnitFaster) {
    struct Case {
        const char* name;
        bool stepBetween;  // the copied mummy has started (taken its agent) before the next call
    } cases[] = {{"after its first frame", true}, {"in the frame it was copied", false}};
    for (auto& k : cases) {
        SCOPED_TRACE(k.name);
        for (GameObject* o : world.roots()) world.destroy(*o);
        world.endFrame();
        makePlayer();
        makeChamber({{}, {}, {}, {}});
        world.step(kFrame);
        chamber->SpawnMummy();
        if (k.stepBetween) world.step(kFrame);
        chamber->SpawnMummy();
        if (k.stepBetween) world.step(kFrame);
        chamber->SpawnMummy();
        // Later calls speed up the mummy that is already loose and never add a second one.
        ASSERT_EQ(world.findAllWithTag("Mummy").size(), 1u);
        EXPECT_FLOAT_EQ(world.findWithTag("Mummy")->getComponent<NavAgent>()->speed, kMummySpeed + 1.0f);
    }
}

TEST_F(Chamber, ALevelsOwnMummySpeedSetsItsPaceAndTheLaterReleasesAddToIt) {
    makePlayer();
    makeChamber({{}, {}, {}, {}});
    chamber->mummySpeed = 2.4f;
    world.step(kFrame);
    chamber->SpawnMummy();
    // Read without a step in between, so the pace must already be set when SpawnMummy returns.
    EXPECT_FLOAT_EQ(world.findWithTag("Mummy")->getComponent<NavAgent>()->speed, 2.4f);
    world.step(kFrame);
    chamber->SpawnMummy();
    EXPECT_FLOAT_EQ(world.findWithTag("Mummy")->getComponent<NavAgent>()->speed, 2.9f);
    EXPECT_TRUE(chamber->problems().empty());
    // problems() looks at the values as they are now, so the same chamber goes from no fault to
    // exactly one once the speed is negative.
    chamber->mummySpeed = -1;
    const auto faults = chamber->problems();
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].field, "mummySpeed");
}

// In the tutorial SpawnMummy switches on a mummy that already stands in the scene instead of
// copying the template, and later calls leave its speed alone.
TEST_F(Chamber, TheTutorialPlacesNothingAndReleasesItsOwnMummyOnceWithoutSpeedUps) {
    makePlayer();
    TreasuresController& c = makeChamber({{}, {}, {}, {}}, /*tutorial*/ true);
    GameObject& own = world.createObject("TutorialMummy");
    own.setTag("Mummy");
    own.addComponent<NavAgent>().speed = kMummySpeed;
    own.addComponent<Enemy>().mummySound = {silence("attack"), silence("stun")};
    // Starts switched off, so that finding it active later proves that the release did it.
    own.setActive(false);
    c.tutorialMummy = &own;
    world.step(kFrame);
    EXPECT_TRUE(named("Sarcophagus").empty());
    EXPECT_TRUE(named("EmptySarc").empty());

    c.SpawnMummy();
    EXPECT_TRUE(c.spawnedMummy);
    EXPECT_TRUE(own.activeSelf());
    EXPECT_TRUE(c.mummyAppearsTextEn->activeSelf());
    world.step(kFrame);
    c.SpawnMummy();
    c.SpawnMummy();
    EXPECT_FLOAT_EQ(own.getComponent<NavAgent>()->speed, kMummySpeed);
    // This searches by name, because the tutorial's mummy carries the same tag as a copy would.
    // Its own name is TutorialMummy, so it does not count here.
    EXPECT_EQ(named("Mummy").size(), 0u) << "no copy of the template";
}

// Both messages are triggered before anything is checked, so they must be able to show side by
// side, each in one language with the other language's text hidden.
TEST_F(Chamber, MessagesShowInTheChosenLanguage) {
    for (bool spanish : {false, true}) {
        SCOPED_TRACE(spanish ? "Spanish" : "English");
        for (GameObject* o : world.roots()) world.destroy(*o);
        world.endFrame();
        // The language has to be in place before the chamber is built and takes its first frame.
        makeGameData(spanish);
        makePlayer();
        makeChamber({{}, {}, {}, {}});
        world.step(kFrame);
        chamber->SpawnMummy();
        chamber->OpenEntrance(2);
        EXPECT_EQ(chamber->mummyAppearsTextSp->activeSelf(), spanish);
        EXPECT_EQ(chamber->mummyAppearsTextEn->activeSelf(), !spanish);
        EXPECT_EQ(chamber->exitTextSp->activeSelf(), spanish);
        EXPECT_EQ(chamber->exitTextEn->activeSelf(), !spanish);
    }
}

// Follows the exit through three visits: shut, open, and open after a win. The player starts 20
// units away so that each visit is a real arrival.
TEST_F(Chamber, TheExitOpensWithTheFirstTreasureAndWinsOnce) {
    PlayerCanvas& pc = makePlayer({-20, 0});
    makeChamber({{}, {}, {}, {}});
    GameObject& exit = *chamber->entrance;
    auto& look = exit.addComponent<Animator>();
    look.controller = parameterController();
    world.step(kFrame);

    moveTo(*player, exit.position().xy());
    run(0.1f);
    EXPECT_FALSE(pc.winPanel->activeSelf()) << "the exit is shut before any treasure";
    // The player steps off the exit again, so that the visit after the opening is a new entry and
    // not a stay begun while it was shut.
    moveTo(*player, {-20, 0});
    run(0.1f);

    // A count of 0 stands for the first treasure taken. Win turns it into one star, which is why 1
    // is expected below.
    pc.collectedTreasures = 0;
    EXPECT_FALSE(look.getBool("Open"));
    chamber->OpenEntrance(0);
    EXPECT_TRUE(exitOpen());
    EXPECT_TRUE(look.getBool("Open")) << "it looks open";
    moveTo(*player, exit.position().xy());
    run(0.1f);
    EXPECT_TRUE(pc.winPanel->activeSelf());
    EXPECT_EQ(pc.collectedTreasures, 1) << "Win turned the count into stars";
    EXPECT_FALSE(player->activeSelf());

    // Back in play, out and in again: no second win.
    pc.winPanel->setActive(false);
    // The win switched the player off, so it must be switched on again before it can walk into the
    // exit a second time.
    player->setActive(true);
    moveTo(*player, {-20, 0});
    run(0.1f);
    moveTo(*player, exit.position().xy());
    run(0.1f);
    EXPECT_FALSE(pc.winPanel->activeSelf());
    // A second win would show in the panel or in the count, so both are checked.
    EXPECT_EQ(pc.collectedTreasures, 1);
}

}  // namespace
}  // namespace tl::test
