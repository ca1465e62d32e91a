#pragma once
// The command line of the game, parsed into options; errors name the flag.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tl::app {

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::uint64_t seed = 0;
    bool seedGiven = false;
    std::string scene;          // number or name; empty: the first scene
    std::string dataDir;        // empty: the per-user data directory
    std::optional<long> frames; // headless: stop after this many frames
};

struct ParseResult {
    Options options;
    std::string error;  // one line naming the flag; empty when the line is fine
};

ParseResult parseCommandLine(const std::vector<std::string>& args);
std::string usage();

}  // namespace tl::app
