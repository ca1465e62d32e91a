/*
 * Turns the argument list into Options, or into one error line that names the flag at fault.
 * parseCommandLine makes a single pass from left to right; flags that take a value consume the
 * next argument through a small helper, and the first mistake ends the parse. Conflicts between
 * flags are checked only after the pass. When a single-value flag is repeated, the last one wins.
 */
#include "app/CommandLine.h"

#include <charconv>

namespace tl::app {

namespace {
// Accepts the text only if the number uses all of it, so "12x", an empty string and a value too
// large for T all fail. from_chars skips no spaces and takes no plus sign, and for an unsigned T
// it refuses a minus, so "-1" is no valid seed.
template <class T>
bool parseNumber(const std::string& s, T& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}
}  // namespace

// The frame limit is printed from kMaxFrames, the constant the parser checks against, so help and
// behaviour agree.
std::string usage() {
    return "usage: tomblight [options]\n"
           "  --help             show this help and exit\n"
           "  --version          print the version and exit\n"
           "  --headless         run without a window or sound device, at a fixed frame time\n"
           "  --seed N           seed the random generator (default: from the clock; 1 when headless)\n"
           "  --scene N|NAME     start in this scene of the build list\n"
           "  --data-dir DIR     keep the save file in DIR instead of the per-user data directory\n"
           "  --lang en|es       play in English or Spanish this time, whatever the system language\n"
           "  --frames N         stop after N frames (at most " + std::to_string(kMaxFrames) + ", a day of game time)\n"
           "  --debug            start with the debug overlay on (F3 switches it)\n"
           "  --check [FILES...] validate every scene and template (or those named) and exit\n"
           "  --screenshot FILE  render the scene (after --script, if given, then 60 frames or --frames)\n"
           "                     and write FILE as PNG\n"
           "  --script FILE|-    run the commands of FILE (or standard input) headless; see README\n"
           "  --record FILE      while playing in a window, write your input as a script (with the seed)\n"
           "  --no-vsync         draw frames as fast as they come instead of at the display's rate\n"
           "  --frame-log FILE   write a JSON line for each frame: when it ended (steady clock, ns),\n"
           "                     how long it took (ms) and how many sounds were still rendering\n";
}

ParseResult parseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    // Returns the whole result, so options read before the mistake are still filled in; callers
    // must look at error first.
    auto fail = [&](std::string msg) {
        r.error = std::move(msg);
        return r;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The flag's value: the next argument, unless that is another flag.
        auto value = [&]() -> const std::string* {
            // Only a double dash marks a flag. A lone "-" therefore passes as the value of
            // --script, and "-5" reaches the number check, which can then quote it in its message.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return nullptr;
            // Advancing i makes the main loop step over the value. The pointer stays valid because
            // args is not changed during the parse.
            return &args[++i];
        };
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--debug") o.debugOverlay = true;
        else if (a == "--no-vsync") o.vsync = false;
        else if (a == "--seed") {
            const std::string* v = value();
            if (!v) return fail("--seed needs a number");
            if (!parseNumber(*v, o.seed)) return fail("--seed: \"" + *v + "\" is not a whole number from 0 up");
            o.seedGiven = true;
        } else if (a == "--scene") {
            const std::string* v = value();
            if (!v) return fail("--scene needs a scene number or name");
            o.scene = *v;
        } else if (a == "--data-dir") {
            const std::string* v = value();
            // An empty directory is refused here because an empty dataDir already means the
            // per-user default, so the flag would be silently ignored.
            if (!v || v->empty()) return fail("--data-dir needs a directory");
            o.dataDir = *v;
        } else if (a == "--lang") {
            const std::string* v = value();
            if (!v) return fail("--lang needs en or es");
            if (*v != "en" && *v != "es") return fail("--lang: \"" + *v + "\" is not en (English) or es (Spanish)");
            o.lang = *v;
        } else if (a == "--frames") {
            const std::string* v = value();
            long n = 0;
            if (!v) return fail("--frames needs a number");
            // n is signed, so "-5" parses and has to be turned down by range. The upper limit
            // works out at 5,184,000 frames.
            if (!parseNumber(*v, n) || n < 0 || n > kMaxFrames)
                return fail("--frames: \"" + *v + "\" is not a whole number from 0 to " + std::to_string(kMaxFrames) +
                            " (a day of game time)");
            // Zero is kept as a real limit, distinct from an unset one: a run of 0 frames ends
            // before its first.
            o.frames = n;
        } else if (a == "--check") {
            // Takes every argument up to the next flag, possibly none; an empty list stands for
            // checking everything. A second --check adds to the same list.
            o.check = true;
            while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) o.checkFiles.push_back(args[++i]);
        } else if (a == "--screenshot" || a == "--script" || a == "--record" || a == "--frame-log") {
            const std::string* v = value();
            // The chained conditional below picks which option string is assigned, so these four
            // flags share one check and one message.
            if (!v || v->empty()) return fail(a + " needs a file");
            (a == "--screenshot" ? o.screenshot : a == "--script" ? o.script : a == "--record" ? o.record : o.frameLog) = *v;
        } else {
            // Bare words end up here too, unless a flag before them has taken them as values.
            return fail("unknown option \"" + a + "\" (see --help)");
        }
    }
    // A recording writes what a player does in a window; these run without one.
    if (!o.record.empty()) {
        // Checked after the loop so that the order of the flags does not matter.
        if (o.headless) return fail("--record needs a window: it cannot go with --headless");
        if (!o.script.empty()) return fail("--record needs a window: it cannot go with --script (which runs headless)");
        if (!o.screenshot.empty()) return fail("--record needs a game to play: it cannot go with --screenshot");
    }
    return r;
}

}  // namespace tl::app
