#pragma once
// The scripted runner: drives the real game headless from commands, one a line, and prints
// state as JSON lines. The basis of end-to-end tests, replays and bug reports.
//
//   wait SECONDS | frames N            run the game (60 frames per game second), at most a day
//                                      of game time (kMaxFrames) per line
//   axis H V | joystick H V            keyboard axes / joystick values, held until changed
//   key NAME                           a key pressed in the next frame (N, M, Escape, Space...)
//   tap X Y | tap-object PATH          a tap on a world point / on an object's position; while a
//                                      modal panel (a dialogue) is up, a press there on the screen
//   click PATH|LABEL                   clicks a button, by scene path, object name or the label it
//                                      shows, if a press could reach it
//   walk-to X Y [SECONDS]              walks the player by the stick along the navigation path
//                                      to the mesh point nearest X Y, as a player would; prints
//                                      where it ended and how far that goal is off X Y. Blocked
//                                      (no path, stuck, the player dead,
//                                      the game paused, no arrival in 120 s) is an error; with
//                                      SECONDS it stops after that long, still walking
//   face X Y                           turns the player toward X Y by a nudge of the stick
//   pad BUTTON                         a controller button pressed in the next frame (A, B, Start...)
//   focus-lost                         the window loses focus
//   teleport X Y                       moves the player there (a test aid)
//   map                                the level's floor ('.') and walls ('#') as its map view
//                                      shows them, top row first, with the origin of the bottom
//                                      row and the cell size; no rows in a scene without a map
//   list COMPONENT | dump | quit       print objects with that component / the game state; stop
//                                      (dump: the player, the panels, the mummy, the robot and
//                                      the door, null when the level has none, the progress, and
//                                      "cloud": {"signedIn", "provider" ("webdav", "local folder";
//                                      null with none), "lastText" (last cloud text or null)})
// '#' starts a comment. A bad line is an error naming its number; long words in it are cut short.
#include <iosfwd>
#include <sstream>
#include <string>
#include <vector>

#include "platform/input/Controllers.h"

namespace tl {
class GameObject;
class World;
}  // namespace tl

namespace tl::app {

class Game;

class ScriptRunner {
public:
    explicit ScriptRunner(Game& game) : game_(game) {}

    /// Runs every line of in, writing results to out (flushed after each line). Returns the exit
    /// code: 0 after the last line or quit, 2 on a bad line (its error goes to err).
    int run(std::istream& in, std::ostream& out, std::ostream& err);
    /// Runs the lines of a file, or of standard input for "-"; a file that cannot be read is an
    /// error, exit code 2.
    int runFile(const std::string& path, std::ostream& out, std::ostream& err);

    /// The game state as one JSON line, as `dump` prints it.
    std::string dump();
    /// The objects carrying a component type, as `list` prints it; empty if the type is unknown.
    std::string list(const std::string& component, std::string& error);
    /// The level's floor and walls, as `map` prints it.
    std::string map();

    /// The path `list` prints: the names from the root joined by '/', a name that siblings before
    /// it share with their index among them ("Sarcophagus", "Sarcophagus[2]"). It names one object.
    static std::string pathOf(const GameObject& o);
    /// The object at such a path ("Canvas/HUD/Heart1", "Sarcophagus[3]"), or else the first active
    /// one of that name.
    static GameObject* findObject(World& world, const std::string& path);

private:
    /// Carries out one line; returns false with error set when the line is bad.
    bool execute(const std::string& line, std::ostream& out, std::string& error, bool& quit);
    void runFrames(long frames);
    /// walk-to X Y [SECONDS]: the rest of its line in in.
    bool walkTo(std::istringstream& in, std::ostream& out, std::string& error);

    Game& game_;
    long frame_ = 0;
    std::vector<ControllerButton> padPressed_;  // controller buttons released after the next frame
    bool padJoined_ = false;
    static constexpr int kRunnerPad = 0;
    std::vector<std::string> pressed_;  // keys pressed for the next frame, released after it
};

}  // namespace tl::app
