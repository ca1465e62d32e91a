/*
 * Turns the text map of the benchmark into geometry with y pointing up. The loader first collects
 * the tile rows and the path text, because flipping y needs the final row count. It then merges
 * the walls, takes the trigger centres and parses the loop. The loop's length is summed last, and
 * the walking lookup relies on it to wrap a distance before searching for its leg.
 */
#include "physics/BenchWorld.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace tl::bench {

namespace {

// Runs of wall cells per row; a run continues the rectangle above it when it has the same
// start and width (this gives the 37 boxes the world's README counts).
std::vector<Rect> mergeWalls(const std::vector<std::string>& rows) {
    struct Open {
        int x, y, w, h;
    };
    std::vector<Open> done;
    // Boxes whose lowest row so far is the one just above. Two runs in one row cannot start at the
    // same x, so keys do not clash.
    std::map<std::pair<int, int>, Open> open;  // by (x, width)
    const int height = static_cast<int>(rows.size());
    for (int y = 0; y < height; ++y) {
        std::map<std::pair<int, int>, Open> next;
        const std::string& r = rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < static_cast<int>(r.size());) {
            if (r[static_cast<std::size_t>(x)] != '#') {
                ++x;
                continue;
            }
            int w = 0;
            while (x + w < static_cast<int>(r.size()) && r[static_cast<std::size_t>(x + w)] == '#') ++w;
            auto it = open.find({x, w});
            Open box = it != open.end() ? it->second : Open{x, y, w, 0};
            if (it != open.end()) open.erase(it);
            ++box.h;
            next[{x, w}] = box;
            x += w;
        }
        // Boxes left here found no equal run in this row and are finished. With rows "##.", "##.",
        // "###", the width 2 box closes at height 2 and a width 3 box starts.
        for (auto& [key, box] : open) done.push_back(box);
        open = std::move(next);
    }
    for (auto& [key, box] : open) done.push_back(box);
    std::vector<Rect> out;
    for (const Open& b : done) {
        const float top = static_cast<float>(height - b.y);  // file row b.y's upper edge, y up
        out.push_back({{static_cast<float>(b.x) + static_cast<float>(b.w) / 2, top - static_cast<float>(b.h) / 2},
                       {static_cast<float>(b.w), static_cast<float>(b.h)}});
    }
    return out;
}

}  // namespace

// With legs of 4, 3, 4 and 3 the length is 14, so distance 19 wraps to 5; the first leg takes 4
// and the point lies a third along the second.
Vec2 BenchWorld::along(float distance) const {
    float d = std::fmod(distance, pathLength);
    for (std::size_t i = 0; i < path.size(); ++i) {
        const Vec2 a = path[i], b = path[(i + 1) % path.size()];
        const float leg = (b - a).length();
        if (d <= leg) return a + (b - a) * (d / leg);
        d -= leg;
    }
    // Rounding in the subtractions can leave d just above the last leg, whose end is the first
    // point.
    return path.front();
}

BenchWorld loadBenchWorld(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file + ": cannot be read");
    std::vector<std::string> rows;
    std::string pathLine, line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (line.rfind("path", 0) == 0) pathLine = line.substr(4);
        else if (!line.empty() && !rows.empty() && line.size() != rows.front().size())
            throw std::runtime_error(file + ":" + std::to_string(n) + ": row width differs from the first row");
        else if (!line.empty()) rows.push_back(line);
    }
    if (rows.empty() || pathLine.empty()) throw std::runtime_error(file + ": expected tile rows and a path line");

    BenchWorld w;
    const float height = static_cast<float>(rows.size());
    w.walls = mergeWalls(rows);
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x)
            if (rows[y][x] == 'T') w.triggers.push_back({static_cast<float>(x) + 0.5f, height - static_cast<float>(y) - 0.5f});
    std::istringstream points(pathLine);
    std::string p;
    while (points >> p) {
        float px = 0, py = 0;
        if (std::sscanf(p.c_str(), "%f,%f", &px, &py) != 2) throw std::runtime_error(file + ": bad path point \"" + p + "\"");
        w.path.push_back({px, height - py});
    }
    if (w.path.size() < 2) throw std::runtime_error(file + ": the path needs at least 2 points");
    // The modulo adds the closing leg from the last point to the first, the same legs that along()
    // walks.
    for (std::size_t i = 0; i < w.path.size(); ++i) w.pathLength += (w.path[(i + 1) % w.path.size()] - w.path[i]).length();
    return w;
}

}  // namespace tl::bench
