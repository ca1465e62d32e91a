// Traps: spikes against the damage cool-down, quicksand's slowing (also over two patches that
// overlap), and the random trap placer's rolls.
#include "LevelFixture.h"
#include "level/Quicksand.h"
#include "level/RandomTrapsController.h"
#include "level/Spikes.h"
#include "player/PlayerCollisions.h"
#include "player/PlayerMovement.h"

namespace tl::test {
namespace {

constexpr float kWalk = 3.2f;

class Traps : public LevelTest {
protected:
    static constexpr Vec2 kAway{-10, 0};

    /// The player with what traps touch: the cool-down, the walking speed and its two footstep
    /// clips (ground, quicksand), the footstep source and an animator.
    Traps() {
        makePlayer(kAway);
        player->addComponent<PlayerCollisions>();
        auto& m = player->addComponent<PlayerMovement>();
        m.speed = kWalk;
        // The order matters: the first clip is the one for ground and the second the one for
        // quicksand.
        m.playerClips = {silence("ground"), silence("sand")};
        player->addComponent<AudioSource>();
        player->addComponent<Animator>().controller = parameterController();
    }

    /// A trap's trigger box of the given size at `at`, carrying component C.
    template <class C>
    GameObject& trap(const std::string& name, Vec2 at, Vec2 size = {1, 1}) {
        GameObject& o = world.createObject(name);
        o.setPosition(at);
        auto& box = o.addComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = size;
        o.addComponent<C>();
        return o;
    }

    PlayerMovement& movement() const { return *player->getComponent<PlayerMovement>(); }
    PlayerCollisions& collisions() const { return *player->getComponent<PlayerCollisions>(); }
    float animationSpeed() const { return player->getComponent<Animator>()->speed; }
    // The name of the clip now on the footstep source, or an empty string when there is none.
    std::string footsteps() const {
        const auto& c = player->getComponent<AudioSource>()->clip();
        return c ? c->name : "";
    }
};

TEST_F(Traps, StandingOnSpikesCostsAPointPerCoolDownUntilDeathThenTheSpikesGo) {
    GameObject& spikes = trap<Spikes>("Spikes", {0, 0});
    auto& blades = spikes.addComponent<AudioSource>();
    // The clip lasts 0.3 s, so it is still sounding 0.1 s after a hit at 1 s, which is when the
    // test looks.
    blades.setClip(silence("blades", 0.3));
    collisions().canTakeDmg = false;  // a cool-down under way when the player steps on
    moveTo(*player, {0, 0});
    run(0.5f);
    EXPECT_EQ(canvas().health, 3) << "no hit while the cool-down runs";
    EXPECT_FALSE(blades.isPlaying());
    run(0.6f);  // the cool-down ended at 1 s
    EXPECT_EQ(canvas().health, 2);
    EXPECT_TRUE(blades.isPlaying()) << "the blades' sound with the hit";
    EXPECT_FALSE(collisions().canTakeDmg);
    // About 2.0 s in all. The first hit fell just after 1 s and began a new cool-down, so the
    // second is not yet due. The next 0.2 s bring it, and the last second brings the third.
    run(0.9f);
    EXPECT_EQ(canvas().health, 2);
    run(0.2f);
    EXPECT_EQ(canvas().health, 1);
    EXPECT_TRUE(spikes.activeSelf());
    run(1.0f);
    EXPECT_EQ(canvas().health, 0);
    EXPECT_TRUE(canvas().dead);
    EXPECT_FALSE(spikes.activeSelf()) << "the fatal hit takes the spikes away";
}

TEST_F(Traps, QuicksandQuartersTheWalkAndGivesBackExactlyTheSpeedItSawOnEntry) {
    trap<Quicksand>("Sand", {0, 0}, {2, 2});
    // The first step puts the ground clip on the source, and gives the patch a frame without
    // contact before the player arrives.
    world.step(kFrame);
    EXPECT_EQ(footsteps(), "ground");
    moveTo(*player, {0, 0});
    world.step(kFrame);
    // 3.2 becomes 0.8, while the animation only drops to half its speed.
    EXPECT_FLOAT_EQ(movement().speed, kWalk * 0.25f);
    EXPECT_FLOAT_EQ(animationSpeed(), 0.5f);
    EXPECT_TRUE(canvas().slowed);
    EXPECT_EQ(footsteps(), "sand");
    EXPECT_TRUE(player->getComponent<AudioSource>()->isPlaying());
    run(0.5f);
    movement().speed = 1;  // changed while wading: the exit restores what the entry saw
    moveTo(*player, kAway);
    world.step(kFrame);
    // The saved 3.2 must come back. Undoing the slowing by multiplying the current speed by four
    // would give 4 here.
    EXPECT_FLOAT_EQ(movement().speed, kWalk);
    EXPECT_FLOAT_EQ(animationSpeed(), 1);
    EXPECT_FALSE(canvas().slowed);
    EXPECT_EQ(footsteps(), "ground");
}

TEST_F(Traps, TwoOverlappingPatchesSlowThePlayerOnceAndLetGoOnlyOutsideBoth) {
    // Patch A covers x -1..1, patch B 0.5..2.5; the player walks through four places.
    struct Case {
        const char* name;
        float steps[4];
    } cases[] = {{"in A, in both, out of A into B, out of B", {0, 0.75f, 2, 5}},
                 {"in A, in both, back out of B into A, out of A", {0, 0.75f, 0, kAway.x}},
                 {"in B, in both, out of B into A, out of A", {2, 0.75f, 0, kAway.x}}};
    // The first three places lie in at least one patch and the fourth in neither, so the same
    // expected values serve all three walks.
    const float slowedSpeed[4] = {kWalk * 0.25f, kWalk * 0.25f, kWalk * 0.25f, kWalk};
    const float slowedAnimation[4] = {0.5f, 0.5f, 0.5f, 1};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Each walk gets fresh patches. The old ones are removed and the player taken away, and
        // the short run lets both take effect before new ones are made.
        for (GameObject* o : named("Sand")) world.destroy(*o);
        moveTo(*player, kAway);
        run(0.1f);
        // Stops the test if the previous walk left the player slowed, as the later figures would
        // then mean nothing.
        ASSERT_FLOAT_EQ(movement().speed, kWalk);
        trap<Quicksand>("Sand", {0, 0}, {2, 2});
        trap<Quicksand>("Sand", {1.5f, 0}, {2, 2});
        for (int i = 0; i < 4; ++i) {
            moveTo(*player, {k.steps[i], 0});
            run(0.1f);
            // In both patches the speed stays at 0.8 and does not fall to 0.2. The second patch
            // must also not take 0.8 for the speed to give back at the end.
            EXPECT_FLOAT_EQ(movement().speed, slowedSpeed[i]) << "step " << i;
            EXPECT_FLOAT_EQ(animationSpeed(), slowedAnimation[i]) << "step " << i;
            EXPECT_EQ(canvas().slowed, i < 3) << "step " << i;
        }
    }
}

class RandomTraps : public LevelTest {
protected:
    /// A placer over n positions at (i, 0), with `templates` trap templates "Trap0", "Trap1"...
    RandomTrapsController& makePlacer(int n, int spawnProb, int templates = 3) {
        GameObject& o = world.createObject("Traps");
        auto& c = o.addComponent<RandomTrapsController>();
        c.spawnProb = spawnProb;
        for (int i = 0; i < n; ++i) {
            GameObject& p = world.createObject("Pos" + std::to_string(i));
            p.setPosition({static_cast<float>(i), 0, 3});
            // The positions are turned by 30 and the templates by 90, so a placed trap shows by
            // its rotation which of the two it followed. The z of 3 shows likewise that the
            // position's depth is taken over.
            p.setRotation(30);
            c.positions.push_back(&p);
        }
        for (int i = 0; i < templates; ++i) {
            GameObject& t = world.createTemplate("Trap" + std::to_string(i));
            t.setRotation(90);
            c.traps.push_back({&t});
        }
        // Nothing has been rolled yet: the placing happens in the first step the caller takes.
        return c;
    }
    // Placed traps carry their template's name. The templates themselves are not counted, as the
    // checks for 0 rely on that.
    std::size_t placed(int templateIndex) const { return named("Trap" + std::to_string(templateIndex)).size(); }
};

TEST_F(RandomTraps, EachPositionTakesATrapWhenItsRollIsAtMostSpawnProb) {
    // The bounds fit a roll from 0 to 99 that places a trap when it is at most spawnProb, a chance
    // of (spawnProb + 1) in 100. So 0 gives about 20 of 2000, 50 about 1020 and 98 about 1980.
    // From 99 up each position is filled, and -1 fills none. The bounds are wide because the rolls
    // are random.
    struct Case {
        int spawnProb;
        int atLeast, atMost;  // of 2000 positions
    } cases[] = {{0, 5, 40}, {50, 900, 1140}, {98, 1940, 1999}, {99, 2000, 2000}, {150, 2000, 2000}, {-1, 0, 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE("spawnProb " + std::to_string(k.spawnProb));
        for (GameObject* o : world.roots()) world.destroy(*o);
        // Ends the frame so that the destroyed objects are really gone. Traps left over from the
        // last case would otherwise be counted again.
        world.endFrame();
        RandomTrapsController& c = makePlacer(2000, k.spawnProb);
        world.step(kFrame);
        const int count = static_cast<int>(placed(0) + placed(1));
        EXPECT_GE(count, k.atLeast);
        EXPECT_LE(count, k.atMost);
        // The placer's own tally must agree with the objects found in the world.
        EXPECT_EQ(c.trapsCount(), count);
        EXPECT_EQ(c.maxTrapsCount, 2000) << "the cap is the number of positions";
        EXPECT_EQ(placed(2), 0u) << "templates after the second are never placed";
    }
}

TEST_F(RandomTraps, EachTrapIsOneOfTheFirstTwoAtItsPositionWithTheTemplatesOwnTurn) {
    // A spawnProb of 99 fills all 200 positions, which leaves only the choice between the two
    // templates to chance. About 100 of each are expected, so more than 60 is a loose bound.
    makePlacer(200, 99);
    world.step(kFrame);
    EXPECT_GT(placed(0), 60u);
    EXPECT_GT(placed(1), 60u);
    for (GameObject* t : named("Trap1")) {
        EXPECT_EQ(t->rotation(), 90);
        EXPECT_EQ(t->position().z, 3);
        // The positions lie at whole x values, so an x equal to its own floor is a trap that was
        // not shifted.
        EXPECT_EQ(t->position().x, std::floor(t->position().x)) << "at a position";
    }
}

TEST_F(RandomTraps, WithFewerThanTwoTemplatesOrNoPositionsNothingIsPlacedAndTheFaultIsLoggedOnce) {
    makePlacer(10, 99, 1);
    // Many frames pass, so a placer that complained in each of them would log more than the one
    // error.
    run(0.5f);
    EXPECT_EQ(placed(0), 0u);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(logged({"RandomTrapsController", "\"Traps\"", "traps", "holds 1 template"}));
    for (GameObject* o : world.roots()) world.destroy(*o);
    world.endFrame();
    // Cleared so that the second half sees only what its own placer logs.
    errors.clear();
    // Three templates but no positions: there is nothing to fill, and that is not an error.
    makePlacer(0, 99);
    world.step(kFrame);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(placed(0) + placed(1), 0u);
}

}  // namespace
}  // namespace tl::test
