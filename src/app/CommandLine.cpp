#include "app/CommandLine.h"

#include <charconv>

namespace tl::app {

namespace {
template <class T>
bool parseNumber(const std::string& s, T& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}
}  // namespace

std::string usage() {
    return "usage: tomblight [options]\n"
           "  --help             show this help and exit\n"
           "  --version          print the version and exit\n"
           "  --headless         run without a window or sound device, at a fixed frame time\n"
           "  --seed N           seed the random generator (default: from the clock; 1 when headless)\n"
           "  --scene N|NAME     start in this scene of the build list\n"
           "  --data-dir DIR     keep the save file in DIR instead of the per-user data directory\n"
           "  --frames N         headless: stop after N frames\n";
}

ParseResult parseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    auto fail = [&](std::string msg) {
        r.error = std::move(msg);
        return r;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return nullptr;
            (void)what;
            return &args[++i];
        };
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--seed") {
            const std::string* v = value("N");
            if (!v) return fail("--seed needs a number");
            if (!parseNumber(*v, o.seed)) return fail("--seed: \"" + *v + "\" is not a whole number from 0 up");
            o.seedGiven = true;
        } else if (a == "--scene") {
            const std::string* v = value("N|NAME");
            if (!v) return fail("--scene needs a scene number or name");
            o.scene = *v;
        } else if (a == "--data-dir") {
            const std::string* v = value("DIR");
            if (!v || v->empty()) return fail("--data-dir needs a directory");
            o.dataDir = *v;
        } else if (a == "--frames") {
            const std::string* v = value("N");
            long n = 0;
            if (!v) return fail("--frames needs a number");
            if (!parseNumber(*v, n) || n < 0) return fail("--frames: \"" + *v + "\" is not a whole number from 0 up");
            o.frames = n;
        } else {
            return fail("unknown option \"" + a + "\" (see --help)");
        }
    }
    return r;
}

}  // namespace tl::app
