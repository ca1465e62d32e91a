#pragma once
// A bot that plays a level as a player would, through the scripted runner alone: it reads the
// level's map and what `list` and `dump` show, plans a way round the walls, props, spikes and
// quicksand it sees, walks it with walk-to, turns with face, flashes the mummy with Space and
// opens sarcophagi and pulls levers with taps. It never teleports.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "BotPlanner.h"
#include "app/ScriptRunner.h"

namespace tl::app::bot {

using nlohmann::json;

inline P at(const json& o) { return {o["x"].get<double>(), o["y"].get<double>()}; }

/// Plays the running level through a runner. Each step fails the test with what went wrong.
class PlayerBot {
public:
    static constexpr double kTapReach = 1.95;   // a sarcophagus opens from 2.0
    static constexpr double kLeverReach = 1.2;  // near enough to step up to it
    static constexpr double kFlashRange = 2.6;  // the flash's cone reaches a little farther
    static constexpr double kLeg = 0.4;         // seconds walked between looks around

    explicit PlayerBot(ScriptRunner& runner) : runner_(runner) {}

    /// Runs lines; returns their exit code, with what they printed in out_ and err_.
    int run(const std::string& script) {
        std::istringstream in(script);
        std::ostringstream o, e;
        const int code = runner_.run(in, o, e);
        out_ = o.str();
        err_ = e.str();
        return code;
    }
    json state() { return json::parse(runner_.dump()); }
    json list(const std::string& component) {
        std::string error;
        return json::parse(runner_.list(component, error))["objects"];
    }
    bool over() {
        const json s = state();
        return s["panels"]["win"].get<bool>() || s["panels"]["lose"].get<bool>();
    }

    /// Takes every treasure the level holds and walks out; true on a win.
    bool win() {
        run("wait 0.3\n");
        if (!pullLevers()) return false;
        const json exits = list("Entrance");
        if (exits.empty()) return fail("the level has no exit");
        const P exit = at(exits[0]);
        std::vector<P> boxes;
        for (const json& b : list("TreasureBox")) boxes.push_back(at(b));
        for (const P& box : round(boxes, exit))
            if (!open(box)) return false;
        walk(exit, 0);
        for (int i = 0; i < 20 && !over(); ++i) run("wait 0.1\n");
        return state()["panels"]["win"].get<bool>() || fail("did not get out through the exit");
    }

    const std::string& why() const { return why_; }

private:
    bool fail(std::string why) {
        const json s = state();
        why_ = why + " (player " + s["player"].dump() + ", mummy " + s["mummy"].dump() + ", robot " + s["robot"].dump() + ")";
        return false;
    }

    /// What the player sees: the map with the props and traps on it.
    Planner look() {
        run("map\n");
        Planner planner(json::parse(out_)["map"]);
        for (const char* box : {"TreasureBox", "EmptyBox"})
            for (const json& o : list(box)) planner.addSolid(at(o), {0.45, 0.9});
        for (const json& o : list("Lever"))
            if (o["active"].get<bool>()) planner.addSolid(at(o), {0.3, 0.3});
        const json door = state()["door"];
        if (!door.is_null() && !door["open"].get<bool>()) planner.addSolid(at(door), {0.5, 0.5});
        for (const json& o : list("Spikes"))
            if (o["active"].get<bool>() && o["path"].get<std::string>().find("Escorpitron") == std::string::npos)
                planner.addHazard(at(o), {0.4, 0.4});
        for (const json& o : list("Quicksand"))
            if (o["active"].get<bool>()) planner.addSlow(at(o), {0.45, 0.45});
        return planner;
    }

    /// Keeps the mummy off: when it comes close, turns to it and flashes.
    void defend() {
        const json s = state();
        if (s["mummy"].is_null() || !s["mummy"]["active"].get<bool>() || !s["player"]["active"].get<bool>()) return;
        const P mummy = at(s["mummy"]);
        if (dist(mummy, at(s["player"])) > kFlashRange) return;
        std::ostringstream flash;
        flash << "face " << mummy.x << " " << mummy.y << "\nkey Space\nframes 1\n";
        run(flash.str());
    }

    /// Walks to within reach of `to` along a planned way, looking around every leg; true when
    /// there (or the level ended on the way).
    bool walk(P to, double reach) {
        for (int attempt = 0; attempt < 4; ++attempt) {
            const std::vector<P> way = look().route(at(state()["player"]), to, reach);
            if (way.empty()) return fail("no way to " + std::to_string(to.x) + "," + std::to_string(to.y));
            bool replan = false;
            for (const P& wp : way) {
                std::ostringstream leg;
                leg << "walk-to " << wp.x << " " << wp.y << " " << kLeg << "\n";
                for (int n = 0;; ++n) {
                    if (run(leg.str()) != 0) {
                        replan = true;  // pushed off the way: plan again from here
                        break;
                    }
                    const std::string status = json::parse(out_)["walkTo"]["status"];
                    if (status == "ended") return true;
                    defend();
                    if (status == "arrived") break;
                    if (n > 200) return fail("walking for ever to a waypoint");
                }
                if (replan) break;
            }
            if (!replan) return true;
        }
        return fail("blocked on the way: " + err_);
    }

    /// The boxes in the order of the shortest round through them all and out by the exit, as a
    /// player who sees them all would plan it: the mummy wakes at the first, so every step saved
    /// between there and the exit is a step less with it behind.
    std::vector<P> round(const std::vector<P>& boxes, P exit) {
        const Planner planner = look();
        constexpr double kNoWay = 1e9;
        const auto leg = [&](P from, P to, double reach) {
            const auto c = planner.cost(from, to, reach);
            return c ? *c : std::pair{kNoWay, from};
        };
        const std::size_t n = boxes.size();
        if (n == 0) return {};
        std::vector<std::pair<double, P>> first(n);
        std::vector<std::vector<double>> between(n, std::vector<double>(n, 0));
        std::vector<double> out(n);
        const P me = at(state()["player"]);
        for (std::size_t i = 0; i < n; ++i) first[i] = leg(me, boxes[i], kTapReach);
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = 0; j < n; ++j)
                if (i != j) between[i][j] = leg(first[i].second, boxes[j], kTapReach).first;
            out[i] = leg(first[i].second, exit, 0).first;
        }
        std::vector<std::size_t> order(n), best;
        for (std::size_t i = 0; i < n; ++i) order[i] = i;
        double shortest = 0;
        do {
            double length = first[order[0]].first + out[order[n - 1]];
            for (std::size_t k = 1; k < n; ++k) length += between[order[k - 1]][order[k]];
            if (best.empty() || length < shortest) shortest = length, best = order;
        } while (std::next_permutation(order.begin(), order.end()));
        std::vector<P> sorted;
        for (std::size_t i : best) sorted.push_back(boxes[i]);
        return sorted;
    }

    bool open(P box) {
        if (!walk(box, kTapReach)) return false;
        const int before = state()["player"]["treasures"].get<int>();
        // Up against it, as near as the floor goes, and tap it.
        std::ostringstream tap;
        tap << "walk-to " << box.x << " " << box.y << "\nface " << box.x << " " << box.y << "\ntap " << box.x << " "
            << box.y << "\n";
        run(tap.str());
        for (int i = 0; i < 100; ++i) {
            if (state()["player"]["treasures"].get<int>() > before) return true;
            run("wait 0.1\n");
            defend();
            if (over()) break;
        }
        return fail("the treasure at " + std::to_string(box.x) + "," + std::to_string(box.y) + " was not taken");
    }

    /// A closed door hides a treasure: pulls every lever first.
    bool pullLevers() {
        const json door = state()["door"];
        if (door.is_null() || door["open"].get<bool>()) return true;
        for (const json& lever : list("Lever")) {
            const P l = at(lever);
            if (!walk(l, kLeverReach)) return false;
            // A lever pulls from 1.0: the last step goes up against it.
            std::ostringstream tap;
            tap << "walk-to " << l.x << " " << l.y << "\ntap " << l.x << " " << l.y << "\nwait 0.5\n";
            run(tap.str());
        }
        return state()["door"]["open"].get<bool>() || fail("the levers did not open the door");
    }

    ScriptRunner& runner_;
    std::string out_, err_, why_;
};

}  // namespace tl::app::bot
