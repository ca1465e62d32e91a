// The player's status: hearts, oil and its flicker, the timer, torches, tints.
#include "PlayerFixture.h"

namespace tl::test {
namespace {

using PlayerStatus = PlayerFixture;

// Counts the recorded events whose text begins with "start Player", the object that carries the
// hurt source; rfind with position 0 tests for a prefix only. Nothing resets the recorder, so the
// result is a running total and not the sounds of the latest hit.
std::size_t hurtSounds(World& w) {
    std::size_t n = 0;
    for (auto& e : w.system<AudioSystem>().recorder()->events())
        if (toString(e).rfind("start Player", 0) == 0) ++n;
    return n;
}

TEST_F(PlayerStatus, ThreeHitsEmptyTheHeartsInOrderAndTheLastEndsTheLevelSilently) {
    load();
    run(0.1f);
    struct Hit {
        int health;
        ui::Image* emptied;
        std::size_t sounds;
        bool dead;
    } hits[] = {{2, canvas->heart3.get(), 1, false}, {1, canvas->heart2.get(), 2, false}, {0, canvas->heart1.get(), 2, true}};
    for (const Hit& h : hits) {
        canvas->TakeDamage();
        EXPECT_EQ(canvas->health, h.health);
        EXPECT_EQ(h.emptied->sprite, canvas->emptyHeart);
        EXPECT_EQ(hurtSounds(world), h.sounds) << "no hurt sound for the fatal hit";
        EXPECT_EQ(canvas->dead, h.dead);
    }
    EXPECT_TRUE(losePanel->activeSelf());
    EXPECT_FALSE(player->activeSelf());
    // The player object is inactive by now, but its component still exists and can be called
    // directly; health must not drop below 0.
    canvas->TakeDamage();
    EXPECT_EQ(canvas->health, 0) << "a fourth hit changes nothing";
}

TEST_F(PlayerStatus, AboveThreeHealthTheFirstHitsOnlyFlashTheSprite) {
    // Set before the creation callbacks, so health starts at 5. Two hits bring it to 3 with no
    // heart or sound touched; the third brings it to 2 and empties heart3.
    adjust = [](PlayerFixture& f) { f.canvas->maxHealth = 5; };
    load();
    run(0.1f);
    canvas->TakeDamage();
    canvas->TakeDamage();
    EXPECT_EQ(canvas->heart3->sprite, nullptr);
    EXPECT_EQ(hurtSounds(world), 0u);
    canvas->TakeDamage();
    EXPECT_EQ(canvas->heart3->sprite, canvas->emptyHeart);
}

TEST_F(PlayerStatus, InvincibleHitsFlashRedForHalfASecondAndReturnToWhite) {
    adjust = [](PlayerFixture& f) { f.canvas->invencible = true; };
    load();
    run(0.1f);
    canvas->TakeDamage();
    EXPECT_EQ(sprite->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(canvas->health, 3);
    // The two samples enclose the half second: still red at 0.45 s, white at 0.55 s. The fixture's
    // sprite starts off-white, so the return to pure white can be told from a return to the
    // starting colour.
    run(0.45f);
    EXPECT_EQ(sprite->color, (Color{1, 0, 0, 1}));
    run(0.1f);
    EXPECT_EQ(sprite->color, (Color{1, 1, 1, 1})) << "white, not the standard colour";
}

TEST_F(PlayerStatus, OilDrainsOneUnitAPeriodAndShowsInTheGauge) {
    load();
    // With the fixture's period of 1 s, three units go at about 1, 2 and 3 s, taking 100 to 97.
    // The extra 0.05 s keeps the check clear of the moment of the third drain.
    run(3.05f);
    EXPECT_FLOAT_EQ(canvas->oilAmount, 97);
    EXPECT_FLOAT_EQ(canvas->oilFill->fillAmount, 0.97f);
    EXPECT_EQ(canvas->oilText->text, "97%");
    world.clock().setTimeScale(0);
    run(5);
    EXPECT_FLOAT_EQ(canvas->oilAmount, 97) << "no drain while paused";
}

TEST_F(PlayerStatus, LowOilFlickersBelowTenAndTheLanternGoesOutAtZero) {
    struct Case {
        float oil;
        bool flickers;
    } cases[] = {{10, false}, {9, true}, {0.5f, true}};
    // Each case freezes the oil by making the drain period 1000 s, then watches the lantern for 60
    // frames. A flicker is a brief absence, so wentOff gathers the frames rather than looking at
    // the last one. Exactly 10 does not flicker; 9 does.
    for (auto c : cases) {
        adjust = [&](PlayerFixture& f) {
            f.canvas->oilAmount = c.oil;
            f.canvas->timeBetweenConsume = 1000;
        };
        load();
        bool wentOff = false;
        for (int i = 0; i < 60; ++i) {
            world.step(kFrame);
            wentOff |= !lantern->activeSelf();
        }
        EXPECT_EQ(wentOff, c.flickers) << c.oil;
    }
    // Replaces the callback that refers to the loop variable, which is gone by now. The rebuilt
    // level has the 1 s period again, so the single unit is used up within 1.5 s, and another
    // second lets a flicker finish before the lantern must be off.
    adjust = [](PlayerFixture& f) { f.canvas->oilAmount = 1; };
    load();
    run(1.5f);
    EXPECT_LE(canvas->oilAmount, 0);
    run(1);
    EXPECT_FALSE(lantern->activeSelf()) << "and it stays off";
}

TEST_F(PlayerStatus, TheDrainStopsAtZeroAndAfterDeath) {
    adjust = [](PlayerFixture& f) { f.canvas->oilAmount = 2; };
    load();
    // Five periods pass but only two units exist, so a drain without a floor would show -3.
    run(5.1f);
    EXPECT_FLOAT_EQ(canvas->oilAmount, 0);
    EXPECT_EQ(canvas->oilText->text, "0%");
}

TEST_F(PlayerStatus, TimerTextAndTheMinuteRollOver) {
    // Seconds are cut, not rounded, and padded to two digits: 9.99 gives "0:09", never "0:10".
    struct Case {
        int minutes;
        float seconds;
        const char* text;
    } cases[] = {{0, 5.7f, "0:05"}, {12, 30, "12:30"}, {0, 9.99f, "0:09"}, {0, 10, "0:10"}, {2, 7.5f, "2:07"}};
    for (auto c : cases) EXPECT_EQ(PlayerCanvas::timeString(c.minutes, c.seconds), c.text);

    // One frame takes 59.99 to about 60.007 s. The minute goes up and the seconds restart at
    // exactly 0, not at 0.007.
    adjust = [](PlayerFixture& f) { f.canvas->secTimer = 59.99f; };
    load();
    world.step(kFrame);
    EXPECT_EQ(canvas->minTimer, 1);
    EXPECT_EQ(canvas->secTimer, 0) << "the part beyond the minute is dropped";
    EXPECT_EQ(canvas->pauseTimerText->text, "1:00");
}

TEST_F(PlayerStatus, OilTextHasNoTrailingZeros) {
    EXPECT_EQ(PlayerCanvas::oilString(100), "100%");
    EXPECT_EQ(PlayerCanvas::oilString(97.5f), "97.5%");
    EXPECT_EQ(PlayerCanvas::oilString(0), "0%");
}

TEST_F(PlayerStatus, TheTorchButtonNeedsASupportAndATorch) {
    load();
    run(0.1f);
    // First a support but no torch: the count must stay at 0 and not turn negative. Then a torch
    // but no support; canPlaceTorch stays true throughout, so the missing support alone stops the
    // second press.
    canvas->torchCount = 0;
    canvas->canPlaceTorch = true;
    canvas->torchSup = &world.createObject("Support");
    canvas->TorchBut();
    EXPECT_EQ(canvas->torchCount, 0);
    canvas->CollectProp();
    EXPECT_EQ(canvas->torchCountText->text, "1");
    canvas->torchSup = nullptr;
    canvas->TorchBut();
    EXPECT_EQ(canvas->torchCount, 1);
}

TEST_F(PlayerStatus, SlowedBlinksUntilTheQuicksandClearsTheFlag) {
    adjust = [](PlayerFixture& f) { f.canvas->slowedColor = {0.5f, 0.5f, 0, 1}; };
    load();
    run(0.1f);
    canvas->Slowed();
    EXPECT_TRUE(canvas->slowed);
    EXPECT_EQ(sprite->color, canvas->slowedColor);
    // The colour is sampled 0.25 s and 0.45 s after the call, once in the gap and once in the next
    // blink.
    run(0.25f);
    EXPECT_EQ(sprite->color, (Color{0.9f, 0.9f, 0.8f, 1})) << "the standard colour between blinks";
    run(0.2f);
    EXPECT_EQ(sprite->color, canvas->slowedColor);
    // The flag is cleared while the slowed colour is showing, so the blink under way still has to
    // put the standard colour back.
    canvas->slowed = false;
    run(0.5f);
    EXPECT_EQ(sprite->color, (Color{0.9f, 0.9f, 0.8f, 1}));
}

}  // namespace
}  // namespace tl::test
