#pragma once
// The command line of the game, parsed into options; errors name the flag.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tl::app {

/// The most frames a count or a time may ask for, on the command line or in a script: a day of
/// game time at 60 frames a second. A longer run would not end in practice.
inline constexpr long kMaxFrames = 60L * 60 * 60 * 24;

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::uint64_t seed = 0;
    bool seedGiven = false;
    std::string scene;          // number or name; empty: the first scene
    std::string dataDir;        // empty: the per-user data directory
    std::string lang;           // "en" or "es" for this run; empty: the system language
    std::optional<long> frames; // stop after this many frames
    bool check = false;         // validate data files and exit
    std::vector<std::string> checkFiles;
    std::string screenshot;     // render frames, write this PNG, exit
    std::string script;         // scripted runner: a file, or "-" for standard input
    std::string record;         // write the player's input as a script
    std::string frameLog;       // write each frame's end, length and the sounds still rendering
    bool vsync = true;          // wait for the display between frames (benchmarks turn it off)
    bool debugOverlay = false;  // start with the debug overlay on (--debug)
};

struct ParseResult {
    Options options;
    std::string error;  // one line naming the flag; empty when the line is fine
};

ParseResult parseCommandLine(const std::vector<std::string>& args);
std::string usage();

}  // namespace tl::app
