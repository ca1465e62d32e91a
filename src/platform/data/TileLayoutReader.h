#pragma once
// Reads the "layout" section of a scene: rows of characters, a legend, an origin. Pure data
// work, no world: the scene builder then makes the walls object and the marker copies.
#include <optional>
#include <string>
#include <vector>

#include "platform/data/JsonFile.h"
#include "platform/data/TileLayout.h"

namespace tl {

/// What one legend character stands for.
struct LegendEntry {
    char symbol = ' ';
    const Json* place = nullptr;  // the template copy a marker places, or nullptr
    std::string parent;           // path of the object the copies go under; "" for scene roots
};

/// A marker cell, in reading order (top row of the file first).
struct MarkerCell {
    int x = 0, y = 0;  // y up
    std::size_t entry = 0;
};

struct LayoutPlan {
    TileGrid tiles;
    WalkableGrid nav;
    std::vector<WallBox> walls;
    std::vector<LegendEntry> legend;  // parallel to tiles.tiles
    std::vector<MarkerCell> markers;
    const Json* wallsNode = nullptr;  // the walls object's own data, if given
    std::optional<LayoutMap> map;
};

/// Reads a layout; problems are reported on the "layout" section. nullopt when it is unusable.
std::optional<LayoutPlan> readTileLayout(const Json& layout, ErrorSink& errors);

}  // namespace tl
