/*
 * Turns a text map and its path line into a world for benchmark runs. loadSharedWorld gathers the
 * lines first, since the height must be known before rows can be flipped to y up; it then sorts
 * the cells into a wall grid and marker lists, merges the walls, and converts and measures the
 * path. along later walks the same legs that were summed into loopLength.
 */
#include "world/SharedWorld.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tl::bench {

Vec2 SharedWorld::along(float distance) const {
    // With the loop (0,0) (4,0) (4,3) (0,3), 14 long, distance 20 becomes 6: the first leg takes
    // 4, and the remaining 2 of the 3-long second leg give (4,2).
    float d = std::fmod(distance, loopLength);
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const Vec2 a = loop[i], b = loop[(i + 1) % loop.size()];
        const float leg = (b - a).length();
        if (d <= leg) return a + (b - a) * (d / leg);
        d -= leg;
    }
    // Rounding can leave d a hair beyond the closing leg, which ends at the first point.
    return loop.front();
}

SharedWorld loadSharedWorld(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file + ": cannot be read");
    SharedWorld w;
    std::string pathLine;
    int pathAt = 0;
    for (auto [line, n] = std::pair<std::string, int>{{}, 1}; std::getline(in, line); ++n) {
        if (line.rfind("path", 0) == 0) {
            pathLine = line.substr(4);
            pathAt = n;
        } else if (!line.empty()) {
            if (!w.rows.empty() && line.size() != w.rows.front().size())
                throw std::runtime_error(file + ":" + std::to_string(n) + ": the row is not as wide as the first");
            w.rows.push_back(line);
        }
    }
    if (w.rows.empty() || pathLine.empty()) throw std::runtime_error(file + ": expected tile rows and a path line");
    w.height = static_cast<int>(w.rows.size());
    w.width = static_cast<int>(w.rows.front().size());

    TileGrid grid;
    grid.width = w.width;
    grid.height = w.height;
    // Cells hold indexes into this list, so 0 is floor and 1 is wall; marker cells keep 0 and stay
    // floor.
    grid.tiles = {Tile{'.', TileKind::Floor, "", nullptr}, Tile{'#', TileKind::Wall, "", nullptr}};
    grid.cells.assign(static_cast<std::size_t>(w.width * w.height), 0);
    for (int r = 0; r < w.height; ++r)
        for (int x = 0; x < w.width; ++x) {
            const int y = w.height - 1 - r;
            const Vec2 centre{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            switch (w.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)]) {
                case '#': grid.cells[static_cast<std::size_t>(y * w.width + x)] = 1; break;
                case 'T': w.triggers.push_back(centre); break;
                case 'S': w.sprites.push_back(centre); break;
                case 'L': w.lights.push_back(centre); break;
                case 'A': w.agentStarts.push_back(centre); break;
                case '.': break;
                default:
                    throw std::runtime_error(file + ":" + std::to_string(r + 1) + ": cell " + std::to_string(x + 1) +
                                             " is none of # . T S L A");
            }
        }
    w.walls = mergeWalls(grid);

    std::istringstream points(pathLine);
    for (std::string p; points >> p;) {
        float px = 0, py = 0;
        if (std::sscanf(p.c_str(), "%f,%f", &px, &py) != 2)
            throw std::runtime_error(file + ":" + std::to_string(pathAt) + ": bad path point \"" + p + "\"");
        // Points are positions, not cell indexes, so this flip has no -1: at height 40, y 0.5
        // becomes 39.5, the centre of the top row.
        w.loop.push_back({px, static_cast<float>(w.height) - py});
    }
    if (w.loop.size() < 2) throw std::runtime_error(file + ":" + std::to_string(pathAt) + ": the path needs 2 points");
    for (std::size_t i = 0; i < w.loop.size(); ++i) w.loopLength += (w.loop[(i + 1) % w.loop.size()] - w.loop[i]).length();
    return w;
}

}  // namespace tl::bench
