#pragma once
// The benchmark world of bench/data/world-60x40.txt as the navigation benchmarks use it: the
// walkable cells, the two agent starts and the player's walking loop, all with y up.
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/nav/NavGrid.h"

namespace tl::bench {

struct BenchWorld {
    NavGrid grid;
    std::vector<Vec2> agentStarts;  // centres of the 'A' cells
    std::vector<Vec2> loop;         // the player's closed walking loop

    static constexpr float kAgentRadius = 0.35f, kAgentSpeed = 3.5f, kStoppingDistance = 0.5f;
    static constexpr float kPlayerSpeed = 4.0f, kFrame = 1.0f / 60.0f;
    static constexpr int kWarmUpFrames = 60, kFrames = 1800;

    static BenchWorld load() {
        std::ifstream in(TOMBLIGHT_SOURCE_DIR "/bench/data/world-60x40.txt");
        if (!in) throw std::runtime_error("cannot read bench/data/world-60x40.txt");
        std::vector<std::string> rows;
        std::string line, pathLine;
        while (std::getline(in, line))
            if (line.rfind("path", 0) == 0) pathLine = line.substr(4);
            else if (!line.empty()) rows.push_back(line);
        BenchWorld w;
        std::string error;
        auto g = NavGrid::fromRows(rows, ".TSLA", error);
        if (!g) throw std::runtime_error("bench world: " + error);
        w.grid = *g;
        const float h = static_cast<float>(rows.size());
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t x = 0; x < rows[r].size(); ++x)
                if (rows[r][x] == 'A') w.agentStarts.push_back({static_cast<float>(x) + 0.5f, h - static_cast<float>(r) - 0.5f});
        std::istringstream points(pathLine);
        for (std::string p; points >> p;) {
            const auto comma = p.find(',');
            w.loop.push_back({std::stof(p.substr(0, comma)), h - std::stof(p.substr(comma + 1))});
        }
        if (w.agentStarts.size() != 2 || w.loop.size() < 2) throw std::runtime_error("bench world: agents or path missing");
        return w;
    }

    /// Where the player is after walking the loop for t seconds from its first point.
    Vec2 player(float t) const {
        float total = 0;
        for (std::size_t i = 0; i < loop.size(); ++i) total += (loop[(i + 1) % loop.size()] - loop[i]).length();
        float d = std::fmod(t * kPlayerSpeed, total);
        for (std::size_t i = 0;; i = (i + 1) % loop.size()) {
            const Vec2 a = loop[i], b = loop[(i + 1) % loop.size()];
            const float seg = (b - a).length();
            if (d <= seg) return a + (b - a) * (d / seg);
            d -= seg;
        }
    }
};

}  // namespace tl::bench
