// Level01 from a seed: a play recorded in a real window (--record) replays headless to the same
// game, frame for frame, and every replay of it is the same.
#include <gtest/gtest.h>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "TempDir.h"
#include "app/Game.h"
#include "app/ScriptRunner.h"
#include "platform/render/Xvfb.h"
#include "platform/services/AppPaths.h"

namespace tl::app {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// The game state after a frame, as `dump` prints it, less the runner's own frame count.
std::string stateOf(ScriptRunner& runner) {
    auto state = nlohmann::json::parse(runner.dump());
    state.erase("frame");
    return state.dump();
}

SDL_Event key(Uint32 type, SDL_Keycode code) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = code;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(code);
    return e;
}

SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

/// What a player does, frame by frame: walks with the arrow keys, flashes the lantern, drags the
/// on-screen joystick at a slant, taps the floor and presses the interact key.
std::multimap<int, SDL_Event> aPlay() {
    return {
        {20, key(SDL_KEYDOWN, SDLK_LEFT)},       {70, key(SDL_KEYUP, SDLK_LEFT)},
        {70, key(SDL_KEYDOWN, SDLK_DOWN)},       {95, key(SDL_KEYUP, SDLK_DOWN)},
        {100, key(SDL_KEYDOWN, SDLK_SPACE)},     {101, key(SDL_KEYUP, SDLK_SPACE)},
        {110, mouse(SDL_MOUSEBUTTONDOWN, 200, 500)}, {112, mouse(SDL_MOUSEMOTION, 251, 463)},
        {200, mouse(SDL_MOUSEBUTTONUP, 251, 463)},   {215, mouse(SDL_MOUSEBUTTONDOWN, 903, 287)},
        {216, mouse(SDL_MOUSEBUTTONUP, 903, 287)},   {230, key(SDL_KEYDOWN, SDLK_f)},
        {231, key(SDL_KEYUP, SDLK_f)},
    };
}
constexpr int kPlayFrames = 300;

class Replay : public ::testing::Test {
protected:
    void TearDown() override { AppPaths::setOverride(""); }

    /// Plays Level01 in a window while recording; returns the state after every frame.
    std::vector<std::string> playAndRecord(const std::string& recording) {
        Options o;
        o.scene = "Level01";
        o.seed = 9;
        o.seedGiven = true;
        o.vsync = false;
        o.dataDir = dir.file("played");
        o.record = recording;
        Game game(o);
        EXPECT_TRUE(game.ok());
        if (!game.ok()) return {};
        ScriptRunner runner(game);
        auto play = aPlay();
        std::vector<std::string> states;
        for (int f = 0; f < kPlayFrames; ++f) {
            for (auto [at, end] = play.equal_range(f); at != end; ++at) SDL_PushEvent(&at->second);  // as the window would
            game.frame(kFrame);
            states.push_back(stateOf(runner));
        }
        return states;
    }

    /// Replays a recording headless with the command line its first line names; returns the
    /// state after every frame.
    std::vector<std::string> replay(const std::string& recording, const std::string& dataDir) {
        std::ifstream in(recording);
        std::string header;
        std::getline(in, header);
        const std::string prefix = "# tomblight ";
        EXPECT_EQ(header.rfind(prefix, 0), 0u) << header;
        std::istringstream words(header.substr(prefix.size()));
        ParseResult command = parseCommandLine({std::istream_iterator<std::string>(words), {}});
        EXPECT_EQ(command.error, "") << header;
        EXPECT_TRUE(command.options.headless) << header;
        command.options.dataDir = dataDir;
        Game game(command.options);
        EXPECT_TRUE(game.ok());
        if (!game.ok()) return {};
        ScriptRunner runner(game);
        auto run = [&runner](const std::string& line) {
            std::istringstream script(line);
            std::ostringstream out, err;
            EXPECT_EQ(runner.run(script, out, err), 0) << line << ": " << err.str();
        };
        std::vector<std::string> states;
        for (std::string line; std::getline(in, line);) {
            long frames = 0;
            if (std::sscanf(line.c_str(), "frames %ld", &frames) != 1) {
                run(line);
                continue;
            }
            // Frame by frame, to compare every frame.
            for (long i = 0; i < frames; ++i) {
                run("frames 1");
                states.push_back(stateOf(runner));
            }
        }
        return states;
    }

    test::TempDir dir{"replay"};
};

/// Where two runs part, for the failure message.
std::string firstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) return "frame " + std::to_string(i + 1) + ":\n  " + a[i] + "\n  " + b[i];
    return a.size() == b.size() ? "none" : "one run has " + std::to_string(a.size()) + " frames, the other " +
                                               std::to_string(b.size());
}

TEST_F(Replay, APlayRecordedInAWindowReplaysHeadlessFrameForFrameEveryTime) {
    std::string why;
    auto server = test::Xvfb::start(&why);
    if (!server) GTEST_SKIP() << "no X server for a real window: " << why;
    const std::string recording = dir.file("play.txt");
    const std::vector<std::string> played = playAndRecord(recording);
    ASSERT_EQ(played.size(), std::size_t(kPlayFrames));
    ASSERT_NE(played.front(), played.back()) << "the play changed the game";

    std::ifstream file(recording);
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    for (const char* line : {"\nkey Space\n", "\nkey F\n", "\njoystick ", "\ntap "})
        EXPECT_NE(text.find(line), std::string::npos) << "recorded:" << line << "\nin:\n" << text;

    const std::vector<std::string> first = replay(recording, dir.file("first"));
    const std::vector<std::string> second = replay(recording, dir.file("second"));
    EXPECT_TRUE(first == played) << "the replay parts from the play at " << firstDifference(played, first);
    EXPECT_TRUE(second == first) << "two replays part at " << firstDifference(first, second);
}

// The same without a window: a recording kept with the tests.
TEST_F(Replay, ARecordedPlayOfLevel01ReplaysTheSameEveryTime) {
    const std::string recording = TOMBLIGHT_SOURCE_DIR "/tests/app/data/level01-recorded.txt";
    const std::vector<std::string> first = replay(recording, dir.file("first"));
    const std::vector<std::string> second = replay(recording, dir.file("second"));
    ASSERT_EQ(first.size(), 300u);
    EXPECT_NE(first.front(), first.back()) << "the play changed the game";
    EXPECT_TRUE(second == first) << "two replays part at " << firstDifference(first, second);
}

}  // namespace
}  // namespace tl::app
