// The mummy: the attack check, the strike and its hitbox, the stun (also in mid-strike and
// twice over), and the walking sound against pause, dialogue, strikes and stuns.
#include "MummyFixture.h"

namespace tl::test {
namespace {

using Mummy = MummyTest;

TEST_F(Mummy, StrikesOnlyOnceThePathLeftIsWithinTheStoppingDistanceAndAboveZero) {
    struct Case {
        const char* name;
        bool mesh;
        bool strikes;
    } cases[] = {{"no path yet: the remaining distance reads 0", false, false},
                 {"walked up to the player", true, true}};
    for (auto& k : cases) {
        SCOPED_TRACE(k.name);
        for (GameObject* o : world.roots()) world.destroy(*o);
        world.endFrame();
        world.system<NavigationSystem>().clear();
        makeMummy(k.mesh ? kFar : kMummyStart + Vec2{1, 0}, k.mesh);
        const bool struck = runUntilAttack();
        EXPECT_EQ(struck, k.strikes);
        if (!struck) {
            EXPECT_EQ(agent().remainingDistance(), 0.0f);
            continue;
        }
        EXPECT_FLOAT_EQ(agent().remainingDistance(), kStop) << "it struck as it came to its stopping distance";
        EXPECT_GT((mummy->gameObject().position().xy() - kMummyStart).length(), 10.0f) << "after walking there";
        EXPECT_TRUE(agent().isStopped());
        EXPECT_EQ(animation(), Enemy::kAttacking);
        EXPECT_EQ(voiceClip(), "attack");
        EXPECT_TRUE(voice().isPlaying());
        EXPECT_FALSE(feet().isPlaying());
    }
}

TEST_F(Mummy, TheStrikeClipSwitchesTheHitboxOnAndTheStrikeRunsItsTimeline) {
    makeMummy();
    ASSERT_TRUE(runUntilAttack());
    run(0.1f);
    EXPECT_EQ(canvas().health, 2) << "the hitbox came on with the strike and hit once";

    // A pause and its end do not bring back a walking sound that was stopped.
    world.clock().setTimeScale(0);
    world.step(kFrame);
    world.clock().setTimeScale(1);
    world.step(kFrame);
    EXPECT_FALSE(feet().isPlaying());

    run(0.4f);  // 0.53 s into the strike
    EXPECT_TRUE(agent().isStopped());
    EXPECT_FALSE(hitboxOn()) << "the clip switched it off again";
    run(0.1f);  // 0.63 s
    EXPECT_FALSE(agent().isStopped());
    EXPECT_EQ(animation(), Enemy::kWalking);
    EXPECT_TRUE(mummy->attacking());
    moveTo(*player, kMummyStart);  // out of reach: no next strike
    run(0.33f);             // 0.95 s of game time (the paused frame counted none)
    EXPECT_TRUE(mummy->attacking());
    EXPECT_FALSE(feet().isPlaying());
    run(0.1f);  // 1.05 s
    EXPECT_FALSE(mummy->attacking());
    EXPECT_FALSE(voice().isPlaying());
    EXPECT_TRUE(feet().isPlaying());
    EXPECT_LT(feet().time(), 0.1) << "the walking sound starts over";
    EXPECT_EQ(canvas().health, 2);
}

TEST_F(Mummy, AFlashInMidStrikeStunsWhileTheStrikesOwnStepsStillRun) {
    makeMummy();
    ASSERT_TRUE(runUntilAttack());
    run(0.2f);
    mummy->Flashed();
    EXPECT_TRUE(mummy->flashed());
    EXPECT_EQ(animation(), Enemy::kStunned);
    EXPECT_EQ(voiceClip(), "stun");
    EXPECT_TRUE(agent().isStopped());
    EXPECT_FALSE(hitboxOn());
    const int health = canvas().health;

    run(0.45f);  // the strike's 0.65 s: it walks again, still stunned
    EXPECT_FALSE(agent().isStopped());
    EXPECT_TRUE(mummy->flashed());
    run(0.4f);  // 1.05 s: the strike is over, its end stops the stun sound and restarts the feet
    EXPECT_FALSE(mummy->attacking());
    EXPECT_FALSE(voice().isPlaying());
    EXPECT_TRUE(feet().isPlaying());
    run(1.1f);  // 2.15 s, 1.95 s into the stun: the player is in reach, yet no strike
    EXPECT_FALSE(mummy->attacking());
    EXPECT_TRUE(mummy->flashed());
    EXPECT_EQ(canvas().health, health);
    run(0.1f);  // the stun is over: it strikes again at once
    EXPECT_FALSE(mummy->flashed());
    EXPECT_TRUE(mummy->attacking());
}

TEST_F(Mummy, ASecondFlashOneSecondIntoAStunIsCutShortByTheFirstsEnd) {
    // Each stun runs its own steps: the first one's end frees the mummy 2 s after the first flash,
    // while the second is still under way; the second's end stops its sound again at 3 s.
    makeMummy();
    run(0.5f);
    mummy->Flashed();
    run(1.0f);
    mummy->Flashed();
    run(0.95f);  // 1.95 s after the first
    EXPECT_TRUE(agent().isStopped());
    EXPECT_TRUE(mummy->flashed());
    run(0.1f);  // 2.05 s
    EXPECT_FALSE(agent().isStopped());
    EXPECT_FALSE(mummy->flashed());
    EXPECT_EQ(animation(), Enemy::kWalking);
    EXPECT_FALSE(voice().isPlaying()) << "the first stun's end stopped the stun sound";
    const double feetBefore = feet().time();
    run(1.0f);  // 3.05 s: the second stun ends, restarting the walking sound
    EXPECT_LT(feet().time(), feetBefore + 0.5) << "started over at 3 s";
    EXPECT_FALSE(mummy->flashed());
    EXPECT_FALSE(agent().isStopped());
}

TEST_F(Mummy, TheWalkingSoundPausesWithTheGameAndDuringDialogue) {
    struct Case {
        const char* name;
        bool dialogueObject, dialogueActive;
        float timeScale;
        bool playing;
    } cases[] = {
        {"no dialogue object, game running", false, false, 1, true},
        {"no dialogue object, game paused", false, false, 0, false},
        {"dialogue open", true, true, 1, false},
        {"dialogue closed, game running", true, false, 1, true},
        {"dialogue closed, game paused", true, false, 0, false},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.name);
        for (GameObject* o : world.roots()) world.destroy(*o);
        world.endFrame();
        world.clock().setTimeScale(1);
        FakeDialogueManager* dialogue = nullptr;
        if (k.dialogueObject) {
            GameObject& d = world.createObject("Dialogue");
            d.setTag("DialogueTrigger");
            dialogue = &d.addComponent<FakeDialogueManager>();
        }
        makeMummy();
        run(0.5f);
        ASSERT_TRUE(feet().isPlaying());
        const double before = feet().time();
        if (dialogue) dialogue->dialogueActive = k.dialogueActive;
        world.clock().setTimeScale(k.timeScale);
        run(0.2f);
        EXPECT_EQ(feet().isPlaying(), k.playing);
        if (dialogue) dialogue->dialogueActive = false;
        world.clock().setTimeScale(1);
        run(0.2f);
        EXPECT_TRUE(feet().isPlaying()) << "back once the pause or the dialogue ends";
        EXPECT_GT(feet().time(), before) << "from where it was, not from the start";
    }
}

}  // namespace
}  // namespace tl::test
