/*
 * Builds the walkable grid from a level's text rows and checks it before a mesh is made from it.
 * fromRows() starts from blocked() and opens cells one by one; problem() judges any grid,
 * including one filled in by hand.
 */
#include "platform/nav/NavGrid.h"

namespace tl {

NavGrid NavGrid::blocked(int width, int height, float cellSize, Vec2 origin) {
    NavGrid g;
    g.width = width;
    g.height = height;
    g.cellSize = cellSize;
    g.origin = origin;
    // A size of 0 or less leaves the flags empty, for problem() to report. Widening before the
    // product keeps large grids from overflowing int.
    if (width > 0 && height > 0) g.walkable.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), false);
    return g;
}

std::optional<NavGrid> NavGrid::fromRows(const std::vector<std::string>& rows, std::string_view walkableChars,
                                         std::string& error, float cellSize, Vec2 origin) {
    if (rows.empty() || rows.front().empty()) {
        error = "the level has no rows of cells";
        return std::nullopt;
    }
    const int w = static_cast<int>(rows.front().size()), h = static_cast<int>(rows.size());
    NavGrid g = blocked(w, h, cellSize, origin);
    for (int r = 0; r < h; ++r) {
        const std::string& row = rows[static_cast<std::size_t>(r)];
        // Checked before the row is read, since the loop below indexes w characters without a
        // bounds check.
        if (static_cast<int>(row.size()) != w) {
            error = "row " + std::to_string(r + 1) + " has " + std::to_string(row.size()) + " cells, expected " +
                    std::to_string(w) + " like the first row";
            return std::nullopt;
        }
        // Files list the top row first; our y points up.
        for (int x = 0; x < w; ++x)
            g.setWalkable(x, h - 1 - r, walkableChars.find(row[static_cast<std::size_t>(x)]) != std::string_view::npos);
    }
    return g;
}

Vec2 NavGrid::cellCentre(int x, int y) const {
    // With unit cells and origin 0, cell (2, 0) has its centre at (2.5, 0.5).
    return origin + Vec2{(static_cast<float>(x) + 0.5f) * cellSize, (static_cast<float>(y) + 0.5f) * cellSize};
}

std::string NavGrid::problem() const {
    if (width <= 0 || height <= 0)
        return "the grid is " + std::to_string(width) + " x " + std::to_string(height) + " cells; it needs at least one";
    // Written as a negation so that NaN is rejected too.
    if (!(cellSize > 0)) return "the cell size is " + std::to_string(cellSize) + "; it must be above 0";
    if (walkable.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return "the grid holds " + std::to_string(walkable.size()) + " walkable flags for " + std::to_string(width) +
               " x " + std::to_string(height) + " cells";
    // One walkable cell is enough; the empty string means no problem.
    for (bool w : walkable)
        if (w) return {};
    return "the grid has no walkable cell";
}

}  // namespace tl
