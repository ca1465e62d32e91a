#pragma once
// The walkable area of a level as square cells, y up: what the navigation mesh is built from.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace tl {

/// A value: width x height cells of cellSize units; cell (x, y) covers origin + [x, x+1] x [y, y+1]
/// cells. Walkable flags are kept row by row from y = 0 (the bottom row) up.
struct NavGrid {
    int width = 0, height = 0;
    float cellSize = 1;
    /// World position of the lower-left corner of cell (0, 0).
    Vec2 origin;
    std::vector<bool> walkable;

    /// An all-blocked grid of the given size.
    static NavGrid blocked(int width, int height, float cellSize = 1, Vec2 origin = {});
    /// From a level's rows as the file lists them, top row first (so the last row becomes y = 0);
    /// a cell is walkable when its character is in walkableChars. Rows of different lengths or no
    /// rows give nullopt, with the reason in error.
    static std::optional<NavGrid> fromRows(const std::vector<std::string>& rows, std::string_view walkableChars,
                                           std::string& error, float cellSize = 1, Vec2 origin = {});

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    /// Out-of-grid cells read as blocked.
    bool isWalkable(int x, int y) const { return inside(x, y) && walkable[index(x, y)]; }
    void setWalkable(int x, int y, bool w) { walkable[index(x, y)] = w; }
    /// The world position of a cell's centre.
    Vec2 cellCentre(int x, int y) const;
    /// Empty when the grid can be built into a mesh; otherwise what is wrong with it.
    std::string problem() const;

private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x); }
};

}  // namespace tl
