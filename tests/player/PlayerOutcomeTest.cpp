// The end of a level: stars, best times, the save, advertisements.
#include <fstream>

#include "PlayerFixture.h"

namespace tl::test {
namespace {

using LevelOutcome = PlayerFixture;

// Reads the star's own flag, which doesn't depend on whether the win panel around it is active.
bool starShown(PlayerCanvas* c, int i) { return c->treasuresCollectedImg[std::size_t(i)]->activeSelf(); }

TEST_F(LevelOutcome, ThreeTreasuresRevealTheStarsOneSecondApartAfterThePlayerIsGone) {
    load();
    run(0.1f);
    // Finishing earns one star and each treasure one more, so 2 treasures make 3 stars.
    canvas->collectedTreasures = 2;
    canvas->Win();
    EXPECT_FALSE(player->activeSelf());
    EXPECT_TRUE(winPanel->activeSelf());
    EXPECT_TRUE(starShown(canvas, 0));
    EXPECT_FALSE(starShown(canvas, 1));
    // The first star shows within Win() itself, the others after about 1 and 2 s. The player is
    // already inactive by then, so the reveal must not depend on the player object being active.
    run(1.02f);
    EXPECT_TRUE(starShown(canvas, 1));
    EXPECT_FALSE(starShown(canvas, 2));
    run(1.02f);
    EXPECT_TRUE(starShown(canvas, 2));
    EXPECT_EQ(canvas->starsCount->text, "3");
    EXPECT_EQ(canvas->treasuresCollectedImg[2]->getComponent<ui::Image>()->sprite->name, "treasure2");
    EXPECT_EQ(data->levels[1]->levelStats, 3);
    EXPECT_EQ(data->totalStars, 3);
}

TEST_F(LevelOutcome, StarsOnlyImprove) {
    struct Case {
        int before, treasures, after, total;
    } cases[] = {{2, 0, 2, 2}, {1, 2, 3, 3}, {0, 1, 2, 2}};
    for (auto c : cases) {
        load();
        run(0.05f);
        data->levels[1]->levelStats = c.before;
        data->totalStars = c.before;
        canvas->collectedTreasures = c.treasures;
        canvas->Win();
        EXPECT_EQ(data->levels[1]->levelStats, c.after);
        EXPECT_EQ(data->totalStars, c.total);
    }
}

TEST_F(LevelOutcome, BestTimeRules) {
    struct Case {
        int recMin;
        float recSec;
        int runMin;
        float runSec;
        int wantMin;
        float wantSec;
        bool saved;
    } cases[] = {
        {0, 0, 2, 37.8f, 2, 37, true},   // first finish
        {3, 10, 2, 50, 2, 50, true},     // fewer minutes
        {2, 15, 2, 14.6f, 2, 14, true},  // same minutes, faster
        {2, 15, 2, 15.4f, 2, 15, true},  // slower within the minute: kept, but saved
        {2, 15, 3, 5, 2, 15, false},     // more minutes: nothing
    };
    for (auto c : cases) {
        load();
        run(0.05f);
        auto& rec = *data->levels[1];
        rec.levelStats = 3;  // the star step saves nothing
        data->totalStars = 3;
        rec.minTimer = c.recMin;
        rec.secTimer = c.recSec;
        // Removed after loading and just before the win, so a file found afterwards can only come
        // from Win().
        std::filesystem::remove(DataManager::savePath());
        // No frame is stepped between setting the timers and winning, so the clock can't shift the
        // values compared.
        canvas->minTimer = c.runMin;
        canvas->secTimer = c.runSec;
        canvas->collectedTreasures = 0;
        canvas->Win();
        EXPECT_EQ(rec.minTimer, c.wantMin) << c.recMin << ":" << c.recSec;
        EXPECT_FLOAT_EQ(rec.secTimer, c.wantSec) << c.recMin << ":" << c.recSec;
        EXPECT_EQ(std::filesystem::exists(DataManager::savePath()), c.saved) << c.recMin << ":" << c.recSec;
    }
}

TEST_F(LevelOutcome, TheTutorialShowsNoStarsButKeepsTheResult) {
    adjust = [](PlayerFixture& f) { f.canvas->tutorial = true; };
    load("Tutorial");
    run(0.05f);
    canvas->collectedTreasures = 2;
    canvas->Win();
    // Longer than the two seconds that the reveal takes in a normal level, so a star that was
    // merely late would be caught.
    run(2.5f);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(starShown(canvas, i));
    // The result goes to the first record, the Tutorial's own, and still counts 2 treasures + 1.
    EXPECT_EQ(data->levels[0]->levelStats, 3);
}

TEST_F(LevelOutcome, DefeatAsksForAnAdvertisementOutsideTheTutorialAndSavesNothing) {
    struct Case {
        const char* scene;
        std::vector<std::string> calls;
    } cases[] = {{"Level01", {"initialize 4281733", "show"}}, {"Tutorial", {}}};
    for (auto& c : cases) {
        // Cleared before the scene loads, so each case sees the calls of its own load and defeat
        // and nothing from the case before.
        ads->calls.clear();
        load(c.scene);
        run(0.05f);
        std::filesystem::remove(DataManager::savePath());
        const int stars = data->totalStars;
        // Damage goes straight to the canvas, so three hits in a row take health from 3 to 0
        // without waiting for the collision cool-down.
        for (int i = 0; i < 3; ++i) canvas->TakeDamage();
        EXPECT_EQ(ads->calls, c.calls) << c.scene;
        EXPECT_TRUE(losePanel->activeSelf());
        EXPECT_FALSE(canvas->playerUI->activeSelf());
        // Only 0.05 s has been played, which shows as whole seconds.
        EXPECT_EQ(canvas->gameOverTimeText->text, "0:00");
        EXPECT_FALSE(std::filesystem::exists(DataManager::savePath()));
        EXPECT_EQ(data->totalStars, stars);
    }
}

TEST_F(LevelOutcome, TheMummyIsSilencedAtTheEnd) {
    load();
    run(0.05f);
    GameObject& mummy = world.createObject("Mummy");
    // Win() is handed no reference to this object, which was made after the level was built; the
    // tag is what marks it as the mummy. Silencing here means that the whole object is made
    // inactive.
    mummy.setTag("Mummy");
    canvas->collectedTreasures = 0;
    canvas->Win();
    EXPECT_FALSE(mummy.activeSelf());
}

}  // namespace
}  // namespace tl::test
