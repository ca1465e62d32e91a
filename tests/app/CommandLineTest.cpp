// The command line: good lines parse, bad ones name the flag.
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace tl::app {
namespace {

// Gives argument lists to parseCommandLine and reads back its error and options. A good line
// leaves the error empty and fills the options; a bad one yields a single line of text that
// contains the flag at fault. The lists start at the first flag, without a program name.
TEST(CommandLine, ParsesEveryFlag) {
    auto r = parseCommandLine({"--headless", "--seed", "7", "--scene", "Level01", "--data-dir", "/tmp/x", "--frames", "3",
                               "--no-vsync", "--frame-log", "frames.jsonl"});
    ASSERT_EQ(r.error, "");
    EXPECT_FALSE(r.options.vsync);
    EXPECT_EQ(r.options.frameLog, "frames.jsonl");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.seed, 7u);
    // Checked apart from the seed, because the number alone cannot tell a given seed from a
    // default.
    EXPECT_TRUE(r.options.seedGiven);
    EXPECT_EQ(r.options.scene, "Level01");
    EXPECT_EQ(r.options.dataDir, "/tmp/x");
    EXPECT_EQ(r.options.frames, 3);
}

// Covers missing values, unreadable numbers, a flag standing where a value belongs ("--scene" then
// "--headless"), and flags that "--record" does not go with, tried before and after it.
TEST(CommandLine, BadLinesNameTheFlag) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    } cases[] = {
        {{"--fly"}, "--fly"},
        {{"--seed"}, "--seed"},
        {{"--seed", "-3"}, "--seed"},
        {{"--seed", "12x"}, "--seed"},
        {{"--scene"}, "--scene"},
        {{"--scene", "--headless"}, "--scene"},
        {{"--data-dir"}, "--data-dir"},
        {{"--frames", "many"}, "--frames"},
        {{"--frames", "5184001"}, "--frames"},  // more than a day of game time
        {{"--record", "play.txt", "--headless"}, "--record"},
        {{"--headless", "--record", "play.txt"}, "--record"},
        {{"--record", "play.txt", "--script", "-"}, "--record"},
        {{"--record", "play.txt", "--screenshot", "shot.png"}, "--record"},
        {{"--frame-log"}, "--frame-log"},
    };
    for (auto& c : cases) {
        auto r = parseCommandLine(c.args);
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << c.args[0] << ": " << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << "one line";
    }
}

}  // namespace
}  // namespace tl::app
