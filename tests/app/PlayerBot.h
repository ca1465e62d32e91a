#pragma once
// A bot that plays a level as a player would, through the scripted runner alone: it reads the
// level's map and what `list` and `dump` show, chooses the round of treasures and lever that
// walks least, plans a way round the walls, props, spikes and quicksand it sees, walks it with
// walk-to, turns with face, flashes the mummy with Space and opens sarcophagi and pulls levers
// with taps. It never teleports.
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
    static constexpr double kFlashRange = 1.8;  // about to strike (the cone reaches farther)
    static constexpr double kLeg = 0.4;         // seconds walked between looks around
    static constexpr double kWatchRange = 5.0;  // a mummy this near is watched closely
    static constexpr double kWatchLeg = 0.15;   // seconds walked between looks at it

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
        const json exits = list("Entrance");
        if (exits.empty()) return fail("the level has no exit");
        const P exit = at(exits[0]);
        const std::vector<Stop> stops = plan(exit);
        for (std::size_t i = 0; i < stops.size(); ++i) {
            const bool lastLever = stops[i].lever && std::none_of(stops.begin() + std::ptrdiff_t(i) + 1, stops.end(),
                                                                  [](const Stop& s) { return s.lever; });
            if (!(stops[i].lever ? pull(stops[i].at, lastLever) : open(stops[i].at))) return false;
        }
        // The last treasure may still be on its way: keep the mummy off until it is taken.
        const auto boxes = std::count_if(stops.begin(), stops.end(), [](const Stop& s) { return !s.lever; });
        for (int i = 0; i < 50 && state()["player"]["treasures"].get<int>() + 1 < boxes && !over(); ++i) {
            run("wait 0.1\n");
            defend();
        }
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

    /// What the player sees: the map with the props and traps on it (and the door, unless the
    /// way is planned as it will be once the lever is pulled).
    Planner look(bool door = true) {
        run("map\n");
        Planner planner(json::parse(out_)["map"]);
        for (const char* box : {"TreasureBox", "EmptyBox"})
            for (const json& o : list(box)) planner.addSolid(at(o), {0.45, 0.9});
        for (const json& o : list("Lever"))
            if (o["active"].get<bool>()) planner.addSolid(at(o), {0.3, 0.3});
        const json closed = state()["door"];
        if (door && !closed.is_null() && !closed["open"].get<bool>()) planner.addSolid(at(closed), {0.5, 0.5});
        for (const json& o : list("Spikes"))
            if (o["active"].get<bool>() && o["path"].get<std::string>().find("Escorpitron") == std::string::npos)
                planner.addHazard(at(o), {0.4, 0.4});
        for (const json& o : list("Quicksand"))
            if (o["active"].get<bool>()) planner.addSlow(at(o), {0.45, 0.45});
        return planner;
    }

    /// The mummy near enough to be watched leg by short leg.
    bool mummyNear() {
        const json s = state();
        return !s["mummy"].is_null() && s["mummy"]["active"].get<bool>() && dist(at(s["mummy"]), at(s["player"])) < kWatchRange;
    }

    /// Keeps the mummy off: when it is about to strike, turns to it and flashes.
    void defend() {
        const json s = state();
        if (s["mummy"].is_null() || !s["mummy"]["active"].get<bool>() || !s["player"]["active"].get<bool>()) return;
        if (s["mummy"]["stunned"].get<bool>()) return;  // a flash now would only spend oil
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
                for (int n = 0;; ++n) {
                    std::ostringstream leg;
                    leg << "walk-to " << wp.x << " " << wp.y << " " << (mummyNear() ? kWatchLeg : kLeg) << "\n";
                    if (run(leg.str()) != 0) {
                        replan = true;  // pushed off the way: plan again from here
                        break;
                    }
                    const std::string status = json::parse(out_)["walkTo"]["status"];
                    if (status == "ended") return true;
                    defend();
                    if (status == "arrived") break;
                    if (n > 500) return fail("walking for ever to a waypoint");
                }
                if (replan) break;
            }
            if (!replan) return true;
        }
        return fail("blocked on the way: " + err_);
    }

    bool open(P box) {
        if (!walk(box, kTapReach)) return false;
        const int before = state()["player"]["treasures"].get<int>();
        const std::size_t risen = list("Treasure").size();
        // Up against it, as near as the floor goes, and tap it.
        std::ostringstream tap;
        tap << "walk-to " << box.x << " " << box.y << "\nface " << box.x << " " << box.y << "\ntap " << box.x << " "
            << box.y << "\n";
        run(tap.str());
        // Once its treasure rises it follows the player: no need to stand by for it.
        for (int i = 0; i < 100; ++i) {
            if (state()["player"]["treasures"].get<int>() > before || list("Treasure").size() > risen) return true;
            run("wait 0.1\n");
            defend();
            if (over()) break;
        }
        return fail("the treasure at " + std::to_string(box.x) + "," + std::to_string(box.y) + " was not taken");
    }

    /// Pulls the lever at `l`; after the last one the door must stand open.
    bool pull(P l, bool last) {
        if (!walk(l, kLeverReach)) return false;
        // A lever pulls from 1.0: the last step goes up against it.
        std::ostringstream tap;
        tap << "walk-to " << l.x << " " << l.y << "\ntap " << l.x << " " << l.y << "\nwait 0.5\n";
        run(tap.str());
        return !last || state()["door"]["open"].get<bool>() || fail("the levers did not open the door");
    }

    struct Stop {
        P at;
        bool lever = false;
    };

    /// The round a player who has seen the tomb would walk: every treasure, the shortest way
    /// from here through them all and on to the exit, with the levers of a closed door pulled
    /// before the treasure it seals (the one nearest the door).
    std::vector<Stop> plan(P exit) {
        std::vector<Stop> stops;
        for (const json& b : list("TreasureBox")) stops.push_back({at(b)});
        const json door = state()["door"];
        std::size_t sealed = stops.size();
        if (!door.is_null() && !door["open"].get<bool>()) {
            for (std::size_t i = 0; i < stops.size(); ++i)
                if (sealed == stops.size() || dist(stops[i].at, at(door)) < dist(stops[sealed].at, at(door))) sealed = i;
            for (const json& lever : list("Lever")) stops.push_back({at(lever), true});
        }
        const std::size_t n = stops.size();
        const Planner map = look(false);
        // Where the player stands at each stop, and the walks between.
        std::vector<P> standAt(n);
        std::vector<double> fromHere(n), toExit(n);
        std::vector<std::vector<double>> between(n, std::vector<double>(n));
        const P me = at(state()["player"]);
        for (std::size_t i = 0; i < n; ++i) {
            fromHere[i] = map.length(me, stops[i].at, reach(stops[i]), &standAt[i]);
            toExit[i] = map.length(standAt[i], exit, 0);
        }
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j < n; ++j)
                if (i != j) between[i][j] = map.length(standAt[i], stops[j].at, reach(stops[j]));
        std::vector<std::size_t> order(n), best;
        for (std::size_t i = 0; i < n; ++i) order[i] = i;
        double shortest = 0;
        do {
            // A lever comes before the treasure its door seals.
            const auto sealedAt = std::find(order.begin(), order.end(), sealed);
            if (std::any_of(sealedAt, order.end(), [&](std::size_t k) { return stops[k].lever; })) continue;
            double walked = n ? fromHere[order[0]] + toExit[order[n - 1]] : 0;
            for (std::size_t k = 1; k < n; ++k) walked += between[order[k - 1]][order[k]];
            if (best.empty() || walked < shortest) {
                shortest = walked;
                best = order;
            }
        } while (std::next_permutation(order.begin(), order.end()));
        std::vector<Stop> out;
        for (std::size_t k : best) out.push_back(stops[k]);
        return out;
    }
    static double reach(const Stop& s) { return s.lever ? kLeverReach : kTapReach; }

    ScriptRunner& runner_;
    std::string out_, err_, why_;
};

}  // namespace tl::app::bot
