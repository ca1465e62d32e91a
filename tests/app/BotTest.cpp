// Each level won with three stars by a bot that plays as a player would (walk-to, face, keys,
// taps, and what the map, list and dump show), within the time the level's design allows.
#include <gtest/gtest.h>

#include <iostream>

#include "HeadlessGame.h"
#include "PlayerBot.h"

namespace tl::app {
namespace {

struct LevelCase {
    const char* scene;
    int number;
    std::uint64_t seed;
    double seconds;  // the level's design: out before the lantern's oil (100 s, less in the later tombs) burns down
};

std::ostream& operator<<(std::ostream& o, const LevelCase& c) { return o << c.scene << " seed " << c.seed; }

class Bot : public test::HeadlessGame<::testing::TestWithParam<LevelCase>> {};

TEST_P(Bot, WinsTheLevelWithThreeStarsInTime) {
    const LevelCase& c = GetParam();
    start(c.scene, c.seed);
    bot::PlayerBot player(*runner);

    ASSERT_TRUE(player.win()) << player.why();
    const bot::json end = player.state();
    EXPECT_EQ(end["scene"]["number"], c.number);
    EXPECT_EQ(end["progress"]["levels"][c.number - 2]["stars"], 3);
    const double took = end["player"]["minutes"].get<double>() * 60 + end["player"]["seconds"].get<double>();
    EXPECT_LE(took, c.seconds) << "the level took " << took << " s";
    std::cout << c << ": won in " << took << " s with " << end["player"]["health"] << " hearts and "
              << end["player"]["oil"] << " oil\n";
    EXPECT_GT(end["player"]["health"].get<int>(), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, Bot,
                         ::testing::Values(LevelCase{"Level01", 3, 5, 100}, LevelCase{"Level02", 4, 5, 100},
                                           LevelCase{"Level03", 5, 5, 100}, LevelCase{"Level04", 6, 5, 100},
                                           LevelCase{"Level05", 7, 5, 90}, LevelCase{"Level06", 8, 5, 100},
                                           LevelCase{"Level07", 9, 5, 100}, LevelCase{"Level08", 10, 5, 90},
                                           LevelCase{"Level09", 11, 5, 100}, LevelCase{"Level10", 12, 5, 100},
                                           LevelCase{"Further01", 13, 5, 65}, LevelCase{"Further02", 14, 5, 60},
                                           LevelCase{"Further03", 15, 5, 75}),
                         [](const auto& level) { return std::string(level.param.scene); });

// The hardest tombs, won whatever the seed lays their treasures and traps.
INSTANTIATE_TEST_SUITE_P(HardestSeeds, Bot,
                         ::testing::Values(LevelCase{"Further01", 13, 1, 65}, LevelCase{"Further01", 13, 2, 65},
                                           LevelCase{"Further01", 13, 3, 65}, LevelCase{"Further01", 13, 4, 65},
                                           LevelCase{"Further01", 13, 6, 65}, LevelCase{"Further02", 14, 1, 60},
                                           LevelCase{"Further02", 14, 2, 60}, LevelCase{"Further02", 14, 3, 60},
                                           LevelCase{"Further02", 14, 4, 60}, LevelCase{"Further02", 14, 6, 60},
                                           LevelCase{"Further03", 15, 1, 75}, LevelCase{"Further03", 15, 2, 75},
                                           LevelCase{"Further03", 15, 3, 75}, LevelCase{"Further03", 15, 4, 75},
                                           LevelCase{"Further03", 15, 6, 75}),
                         [](const auto& level) { return std::string(level.param.scene) + "_seed" + std::to_string(level.param.seed); });

}  // namespace
}  // namespace tl::app
