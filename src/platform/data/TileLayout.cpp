/*
 * Looks up cells in the walkable and tile grids and merges wall cells into rectangles. Both grids
 * store rows from the bottom up at y * width + x, and both at methods test the bounds before they
 * index. mergeWalls reads cells through TileGrid::at, so empty cells simply count as no wall.
 */
#include "platform/data/TileLayout.h"

#include <map>
#include <utility>

namespace tl {

bool WalkableGrid::at(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && walkable[static_cast<std::size_t>(y * width + x)] != 0;
}

std::size_t WalkableGrid::count() const {
    std::size_t n = 0;
    for (auto w : walkable) n += w != 0;
    return n;
}

Vec2 WalkableGrid::centre(int x, int y) const {
    return origin + Vec2{(static_cast<float>(x) + 0.5f) * cellSize, (static_cast<float>(y) + 0.5f) * cellSize};
}

const Tile* TileGrid::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return nullptr;
    const int i = cells[static_cast<std::size_t>(y * width + x)];
    return i < 0 ? nullptr : &tiles[static_cast<std::size_t>(i)];
}

// Sweeps the rows upwards, keeping the runs that may still grow. If rows 0 and 1 are wall in
// columns 0 to 2 and row 2 only in column 0, the result is a 3 by 2 box and a 1 by 1 box above it.
std::vector<WallBox> mergeWalls(const TileGrid& grid) {
    auto isWall = [&](int x, int y) {
        const Tile* t = grid.at(x, y);
        return t && t->kind == TileKind::Wall;
    };
    auto box = [&](int x0, int x1, int y0, int y1) {
        const float c = grid.cellSize;
        return WallBox{grid.origin + Vec2{static_cast<float>(x0) * c, static_cast<float>(y0) * c},
                       {static_cast<float>(x1 - x0) * c, static_cast<float>(y1 - y0) * c}};
    };
    std::vector<WallBox> out;
    std::map<std::pair<int, int>, int> open;  // run [x0, x1) -> the row it started in
    // Goes one row past the top: that row has no runs, so every run still open is closed and put
    // out.
    for (int y = 0; y <= grid.height; ++y) {
        std::map<std::pair<int, int>, int> next;
        for (int x = 0; y < grid.height && x < grid.width;) {
            if (!isWall(x, y)) {
                ++x;
                continue;
            }
            const int x0 = x;
            while (x < grid.width && isWall(x, y)) ++x;
            auto run = std::make_pair(x0, x);
            auto found = open.find(run);
            // A run over the same columns as one below keeps that run's starting row; any other
            // starts here.
            next[run] = found == open.end() ? y : found->second;
        }
        // A run that does not continue ends below row y, which makes y the box's exclusive top.
        for (auto& [run, start] : open)
            if (!next.count(run)) out.push_back(box(run.first, run.second, start, y));
        open = std::move(next);
    }
    return out;
}

}  // namespace tl
