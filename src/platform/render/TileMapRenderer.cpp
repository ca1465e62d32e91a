/*
 * Registers the grid's fields under their names and gives bounds-checked access to its cells. The
 * row count is not stored but follows from the cells and columns, so the two must be changed
 * together, as resize() does.
 */
#include "platform/render/TileMapRenderer.h"

#include <algorithm>

namespace tl {

void TileMapRenderer::describe(TypeBuilder<TileMapRenderer>& t) {
    t.field("tiles", &TileMapRenderer::tiles);
    t.field("cells", &TileMapRenderer::cells);
    t.field("columns", &TileMapRenderer::columns);
    t.field("cellSize", &TileMapRenderer::cellSize);
    t.field("color", &TileMapRenderer::color);
    t.field("sortingOrder", &TileMapRenderer::sortingOrder);
}

void TileMapRenderer::resize(int columnCount, int rowCount) {
    columns = std::max(0, columnCount);
    // Negative sizes count as 0, and the old cells are not carried over.
    cells.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(std::max(0, rowCount)), -1);
}

int TileMapRenderer::tileAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= columns || y >= rows()) return -1;
    return cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(x)];
}

void TileMapRenderer::setTile(int x, int y, int tile) {
    // A write outside the grid is ignored, as a read there gives -1. The tile index itself is not
    // checked; drawing skips indexes without a tile.
    if (x < 0 || y < 0 || x >= columns || y >= rows()) return;
    cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(x)] = tile;
}

}  // namespace tl
