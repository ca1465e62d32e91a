// Level01's balance as a careful first-time player meets it: the tomb can be won with three stars
// on the lantern's oil, yet the oil runs low; with all three treasures the mummy cannot catch a
// player who runs; the wall torches light their own corner, and the room is left to the lantern.
#include <algorithm>

#include "level/CarefulPlayer.h"

namespace tl::test {
namespace {

TEST_F(Level01Test, ACarefulFirstTimePlayerWinsThreeStarsWithTheLanternRunningLow) {
    // Deals whose third treasure lies in the eighth, the twelfth and the twelfth sarcophagus
    // this player comes to.
    for (std::uint64_t seed : {1, 6, 8}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        start(seed);
        const CarefulRun r = CarefulPlayer(*this).play();
        EXPECT_TRUE(r.won);
        EXPECT_EQ(r.stars, 3);
        const std::string how = std::to_string(r.seconds) + " s, " + std::to_string(r.flashes) + " flashes";
        EXPECT_GT(r.oil, 5.0f) << "light to spare at the exit: " << how;
        EXPECT_LT(r.oil, 45.0f) << "yet the lantern counts: " << how;
    }
}

TEST_F(Level01Test, WithAllThreeTreasuresTheMummyCannotCatchAPlayerWhoRuns) {
    start(11);
    run("wait 0.3\n");
    for (const json& box : objects("TreasureBox")) ASSERT_TRUE(takeTreasure(box));
    run("teleport 26 6.5\nframes 2\n");  // the middle of the entry hall: a long way either side
    GameObject* mummy = world().findWithTag("Mummy");
    ASSERT_TRUE(mummy);
    auto gap = [&] { return (mummy->position().xy() - playerAt()).length(); };
    for (int i = 0; i < 600 && gap() > 3.5f; ++i) run("frames 3\n");
    ASSERT_LE(gap(), 3.5f) << "the mummy comes";
    const int health = state()["player"]["health"];
    // Away along the hall; after a second the mummy is in it too, right behind.
    run(std::string("axis ") + (mummy->position().x > playerAt().x ? "-1" : "1") + " 0\nwait 1\n");
    const float behind = gap();
    run("wait 3\naxis 0 0\n");
    EXPECT_GT(gap(), behind + 0.5f) << "the player draws away";
    EXPECT_EQ(state()["player"]["health"], health);
}

float brightness(Color c) { return (c.r + c.g + c.b) / 3; }

TEST_F(Level01Test, WallTorchesLightTheirCornerAndLeaveTheRoomToTheLantern) {
    start(11);
    run("wait 0.3\nteleport 7.5 25\nframes 2\nwait 1.5\n");  // the north-west room
    world().findWithTag("Player")->getComponent<PlayerCanvas>()->oilAmount = 0;  // the lantern goes out
    run("frames 2\n");
    const Image shot = screenshot();
    ASSERT_FALSE(shot.empty());
    const Vec2 camera = world().findWithTag("MainCamera")->position().xy();
    const float perUnit = 720 / (2 * 4.6f);
    // The brightest pixel of a small patch around a world point.
    auto light = [&](Vec2 p) {
        const int x = static_cast<int>(640 + (p.x - camera.x) * perUnit), y = static_cast<int>(360 - (p.y - camera.y) * perUnit);
        float most = 0;
        for (int dy = -6; dy <= 6; ++dy)
            for (int dx = -6; dx <= 6; ++dx) most = std::max(most, brightness(shot.at(x + dx, y + dy)));
        return most;
    };
    EXPECT_GT(light({7.5f, 28.5f}), 0.2f) << "the floor under the torch";
    for (Vec2 sarcophagus : {Vec2{4.5f, 27}, Vec2{10.5f, 27}, Vec2{4.5f, 23}})
        EXPECT_LT(light(sarcophagus), 0.08f) << "the sarcophagus at " << sarcophagus.x << "," << sarcophagus.y
                                             << " needs the lantern";
}

}  // namespace
}  // namespace tl::test
