#pragma once
// What a scene's tile map gives other modules, as plain data: the walkable cells for the
// navigation mesh, the floor and wall tiles for drawing, the merged wall rectangles (already
// made into BoxColliders on the walls object when that type is registered) and the template
// copies its marker cells placed. Cell (x, y) covers origin + [x, x+1] x [y, y+1] times the
// cell size; y points up, so row 0 is the bottom row of the map (the last row in the file).
#include <array>
#include <optional>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace tl {

/// The walkable area: floor cells, including marker cells (navigation builds its mesh from it).
struct WalkableGrid {
    int width = 0, height = 0;
    float cellSize = 1;
    Vec2 origin;                        // world position of the bottom-left corner of cell (0, 0)
    std::vector<std::uint8_t> walkable;  // walkable[y * width + x], 1 walkable, 0 not

    bool at(int x, int y) const;
    std::size_t count() const;
    /// World position of a cell's centre.
    Vec2 centre(int x, int y) const;
};

enum class TileKind : std::uint8_t { Empty, Floor, Wall };

/// One legend entry as drawn.
struct Tile {
    char symbol = ' ';
    TileKind kind = TileKind::Empty;
    std::string sprite;                       // sprite name for drawing; "" draws nothing
    std::shared_ptr<const void> spriteAsset;  // the loaded sprite when a "sprite" loader is registered
};

/// Floor and wall tiles for drawing.
struct TileGrid {
    int width = 0, height = 0;
    float cellSize = 1;
    Vec2 origin;
    std::vector<Tile> tiles;  // one per legend entry, in legend order
    std::vector<int> cells;   // cells[y * width + x]: index into tiles, -1 for a cell with nothing

    /// The tile at (x, y), or nullptr outside the grid or for an empty cell.
    const Tile* at(int x, int y) const;
};

/// A merged wall rectangle in world units.
struct WallBox {
    Vec2 min, size;
    Vec2 centre() const { return min + size * 0.5f; }
    bool operator==(const WallBox&) const = default;
};

/// A template copy placed by a marker cell, at the cell centre.
struct MarkerPlacement {
    char symbol = ' ';
    int x = 0, y = 0;  // the cell, y up
    Ref<GameObject> object;
};

/// A scene's tile map, built by the scene loader and handed to every LayoutConsumer.
/// A second drawing of the tiles, offset from the level (the map view's), in a tint.
struct LayoutMap {
    Vec2 offset;
    std::array<float, 4> color{1, 1, 1, 1};
};

struct TileLayout {
    std::string file;
    WalkableGrid nav;
    TileGrid tiles;
    std::vector<WallBox> walls;
    std::vector<MarkerPlacement> markers;  // reading order: top row first, left to right
    Ref<GameObject> wallsObject;           // the scene root that holds the wall colliders
    std::optional<LayoutMap> map;
};

/// Merges the wall cells of a grid into rectangles: the maximal run of each row, stacked with
/// the runs of the rows above that span the same columns; in a fixed order, bottom-up.
std::vector<WallBox> mergeWalls(const TileGrid& grid);

}  // namespace tl
