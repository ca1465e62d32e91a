// A shut door seals its niche: a tap on the sarcophagus behind it, from just outside and well
// within a tap's distance, opens nothing until the door is open.
#include "LevelRun.h"

namespace tl::app {
namespace {

struct Niche {
    const char* scene;
    std::uint64_t seed;
};
std::ostream& operator<<(std::ostream& o, const Niche& n) { return o << n.scene << " seed " << n.seed; }

class SealedNiche : public LevelRun, public ::testing::WithParamInterface<Niche> {};

TEST_P(SealedNiche, ATapThroughTheShutDoorOpensNothing) {
    start(GetParam().scene, GetParam().seed);
    run("wait 0.5\n");
    const json door = state()["door"];
    ASSERT_FALSE(door.is_null());
    const Point d = at(door);
    Point sealed{1e9, 1e9};
    for (const json& box : list("TreasureBox"))
        if (distance(at(box), d) < distance(sealed, d)) sealed = at(box);
    // Just outside the door, on the side away from the sarcophagus.
    const double apart = distance(sealed, d);
    const Point outside{d.x + (d.x - sealed.x) / apart * 0.8, d.y + (d.y - sealed.y) / apart * 0.8};
    ASSERT_LE(distance(outside, sealed), 2.0) << "near enough for a tap, but for the door";

    waitForRobotAway(outside);
    EXPECT_FALSE(openSarcophagus(sealed, outside));
    EXPECT_EQ(state()["player"]["treasures"], -1);
    EXPECT_FALSE(state()["door"]["open"].get<bool>());
}

INSTANTIATE_TEST_SUITE_P(Levels, SealedNiche,
                         ::testing::Values(Niche{"Level07", 5}, Niche{"Level09", 8}, Niche{"Level10", 10}, Niche{"Further01", 8}),
                         [](const auto& n) { return std::string(n.param.scene) + "_seed" + std::to_string(n.param.seed); });

}  // namespace
}  // namespace tl::app
