// Level02 played through the scripted runner: a torch carried to a support and set there, a win
// with all three treasures, a death on spikes, and a wade through quicksand.
#include "LevelRun.h"

namespace tl::app {
namespace {

// Plays Level02 from text scripts, using the helpers of LevelRun to move the player, open boxes
// and read the state. Each test starts a new game with the same seed. Torches, supports, boxes and
// spikes are looked up through list(), while the exit and the quicksand passage are fixed points.
constexpr Point kExit{21.5, 3.5};
constexpr Point kSandCorridor{21.5, 16.5};  // the quicksand that fills the passage north of the hall

class Level02 : public LevelRun {
protected:
    void SetUp() override { start("Level02", 7); }
};

TEST_F(Level02, ATorchCarriedToASupportIsSetThereAndAllThreeTreasuresWinThreeStars) {
    run("wait 0.5\n");
    EXPECT_EQ(state()["scene"]["number"], 4);
    const Point torch = at(list("TorchProp")[0]);
    // Standing on the torch is enough to pick it up; no key is pressed.
    teleport(torch);
    run("frames 3\n");
    EXPECT_EQ(state()["player"]["torches"], 1);
    const Point support = at(list("TorchPlace")[0]);
    // Stands just below the support, near enough for the game to offer placing the torch.
    teleport({support.x, support.y - 0.6});
    run("frames 3\n");
    EXPECT_TRUE(state()["player"]["canPlaceTorch"].get<bool>());
    run("key E\nframes 3\n");
    json placed = state();
    EXPECT_EQ(placed["player"]["torches"], 0);
    EXPECT_FALSE(placed["player"]["canPlaceTorch"].get<bool>()) << "a placed support offers itself no more";

    json boxes = list("TreasureBox");
    ASSERT_EQ(boxes.size(), 3u);
    for (const json& box : boxes) {
        const Point b = at(box);
        ASSERT_TRUE(openSarcophagus(b, {b.x + 1, b.y})) << "the treasure at " << b.x << "," << b.y;
    }
    EXPECT_FALSE(state()["mummy"].is_null()) << "the first treasure set the mummy loose";
    ASSERT_TRUE(walkOut(kExit));
    json end = state();
    // The index is the scene number less 2.
    EXPECT_EQ(end["progress"]["levels"][2]["stars"], 3) << "Level02 is scene 4";
    EXPECT_EQ(end["progress"]["totalStars"], 3);
}

TEST_F(Level02, StandingOnSpikesCostsAHeartASecondUntilTheLevelIsLostAndTheSpikesAreGone) {
    run("wait 0.5\n");
    const json spikes = list("Spikes")[0];
    // The checks fall at 0.5, 1.5 and 2.5 seconds, midway between hits a second apart, so a few
    // frames either way do not change the hearts counted: 2, 1, 0.
    teleport(at(spikes));
    run("wait 0.5\n");
    EXPECT_EQ(state()["player"]["health"], 2);
    run("wait 1\n");
    EXPECT_EQ(state()["player"]["health"], 1);
    run("wait 1\n");
    json end = state();
    EXPECT_EQ(end["player"]["health"], 0);
    EXPECT_TRUE(end["player"]["dead"].get<bool>());
    EXPECT_TRUE(end["panels"]["lose"].get<bool>());
    // The path picks out the same spikes again in a fresh list.
    for (const json& s : list("Spikes"))
        if (s["path"] == spikes["path"]) {
            EXPECT_FALSE(s["active"].get<bool>()) << "the fatal spikes are gone";
        }
}

TEST_F(Level02, WadingThroughQuicksandQuartersTheWalkUntilThePlayerIsOut) {
    run("wait 0.5\n");
    // Returns how far up the player gets in half a second, and lets the axis go so that the next
    // measurement starts at rest.
    auto walked = [&](Point from) {
        teleport(from);
        run("axis 0 1\nwait 0.5\naxis 0 0\n");
        return player().y - from.y;
    };
    const double free = walked({21.5, 9});
    // Compared with the free walk rather than a fixed length: if that covered 2 units, this one
    // must cover 0.5, give or take 0.1.
    const double wading = walked({kSandCorridor.x, kSandCorridor.y - 0.9});
    EXPECT_NEAR(wading, free * 0.25, 0.1) << "free " << free;
    teleport(kSandCorridor);
    json in = state();
    EXPECT_TRUE(in["player"]["slowed"].get<bool>());
    teleport({21.5, 9});
    EXPECT_FALSE(state()["player"]["slowed"].get<bool>());
    // Measured from the same spot as the first free walk, so only a speed that was not restored
    // could make them differ.
    EXPECT_NEAR(walked({21.5, 9}), free, 0.05) << "the old speed is back";
}

}  // namespace
}  // namespace tl::app
