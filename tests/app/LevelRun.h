#pragma once
// A level played through the scripted runner, headless, in a fresh data folder: the script lines,
// the dumped state, the lists of objects, and the moves a player makes (walk up to a
// sarcophagus and open it, fend off the mummy with the flash, walk out through the exit).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

#include "HeadlessGame.h"

namespace tl::app {

using nlohmann::json;

struct Point {
    double x = 0, y = 0;
};
inline double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }
inline Point at(const json& o) { return {o["x"].get<double>(), o["y"].get<double>()}; }

class LevelRun : public test::HeadlessGame<> {
protected:
    /// Starts the scene headless with no progress; lang "en" or "es" plays in that language, "" in
    /// the system's.
    void start(const std::string& scene, std::uint64_t seed, const std::string& lang = "") {
        stop();
        for (const auto& entry : std::filesystem::directory_iterator(dir.path)) std::filesystem::remove_all(entry);
        HeadlessGame::start(scene, seed, lang);
    }
    json list(const std::string& component) {
        std::string error;
        json out = json::parse(runner->list(component, error))["objects"];
        EXPECT_TRUE(error.empty()) << error;
        return out;
    }
    Point player() { return at(state()["player"]); }
    void teleport(Point p) {
        std::ostringstream s;
        s << "teleport " << p.x << " " << p.y << "\nframes 2\n";
        run(s.str());
    }

    /// Keeps the mummy off: when it comes close, turn towards it and flash.
    void defend() {
        json s = state();
        if (s["mummy"].is_null() || !s["player"]["active"].get<bool>()) return;
        const double dx = s["mummy"]["x"].get<double>() - s["player"]["x"].get<double>();
        const double dy = s["mummy"]["y"].get<double>() - s["player"]["y"].get<double>();
        if (dx * dx + dy * dy > 2.8 * 2.8) return;
        std::ostringstream turn;
        turn << "axis " << (dx > 0.3 ? 1 : dx < -0.3 ? -1 : 0) << " " << (dy > 0.3 ? 1 : dy < -0.3 ? -1 : 0)
             << "\nframes 1\naxis 0 0\nkey Space\nframes 1\n";
        run(turn.str());
    }
    /// Waits (defending) until the scorpion robot is hidden or at least `clear` from p, at most 20 s.
    void waitForRobotAway(Point p, double clear = 4) {
        for (int i = 0; i < 100; ++i) {
            json r = state()["robot"];
            if (r.is_null() || r["hidden"].get<bool>() || distance(at(r), p) >= clear) return;
            run("wait 0.2\n");
            defend();
        }
    }
    /// Stands at `from` and taps the sarcophagus at `box`; true once its treasure is taken.
    bool openSarcophagus(Point box, Point from) {
        const int before = state()["player"]["treasures"].get<int>();
        teleport(from);
        std::ostringstream tap;
        tap << "tap " << box.x << " " << box.y << "\n";
        run(tap.str());
        for (int i = 0; i < 80 && state()["player"]["treasures"].get<int>() == before; ++i) {
            run("wait 0.1\n");
            defend();
        }
        return state()["player"]["treasures"].get<int>() == before + 1;
    }
    /// Walks down into the exit from 1.5 above it; true once the win panel shows.
    bool walkOut(Point exit) {
        teleport({exit.x, exit.y + 1.5});
        run("axis 0 -1\n");
        for (int i = 0; i < 40 && !state()["panels"]["win"].get<bool>(); ++i) run("frames 6\n");
        run("axis 0 0\n");
        return state()["panels"]["win"].get<bool>();
    }
};

}  // namespace tl::app
