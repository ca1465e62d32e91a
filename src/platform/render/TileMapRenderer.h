#pragma once
// A grid of sprites drawn as one renderer (floors, walls): only the cells a camera sees are
// drawn. Cell (x, y) covers [x, x+1] x [y, y+1] times cellSize from the object's position,
// y up; a cell holds an index into tiles, or -1 for nothing.
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"

namespace tl {

class TileMapRenderer : public Component {
public:
    std::vector<SpriteHandle> tiles;
    /// Row-major from the bottom row: cells[y * columns + x].
    std::vector<int> cells;
    int columns = 0;
    Vec2 cellSize{1, 1};
    Color color{1, 1, 1, 1};
    int sortingOrder = -100;

    static void describe(TypeBuilder<TileMapRenderer>& t);

    int rows() const { return columns > 0 ? static_cast<int>(cells.size()) / columns : 0; }
    /// Resizes to columns x rows, every cell empty.
    void resize(int columnCount, int rowCount);
    /// The tile index at (x, y), -1 outside the grid.
    int tileAt(int x, int y) const;
    void setTile(int x, int y, int tile);
};

}  // namespace tl
