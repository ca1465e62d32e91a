/*
 * Draws the items of a frame in their given order, leaving out hidden layers and items of the
 * other emissive kind. Each kind has its own drawing function, and sprites, particles and tiles in
 * a turned view all end in drawSpriteAt(), which turns a world position into a screen rectangle.
 * The tile functions share one calculation of the visible cells, so drawing, counting and the test
 * for full cover agree on which cells are meant.
 */
#include "platform/render/WorldPass.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/GameObject.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TileMapRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace tl {

namespace {

// The renderer must have a sprite. A negative scale gives a negative size, which drawSpriteAt()
// reads as mirroring, so callers that need an extent take the absolute value.
Vec2 sizeOf(const SpriteRenderer& r) {
    const Vec3 scale = r.gameObject().lossyScale();
    return {r.sprite->size().x * scale.x, r.sprite->size().y * scale.y};
}

bool sees(const CameraView& view, const SpriteRenderer& r) {
    const Vec2 size = sizeOf(r), at = r.gameObject().position().xy();
    const float reach = std::max(std::fabs(size.x), std::fabs(size.y));  // covers any pivot and rotation
    return view.sees(at - Vec2{reach, reach}, at + Vec2{reach, reach});
}

bool drawSprite(Graphics& g, const CameraView& view, const SpriteRenderer& r) {
    const GameObject& o = r.gameObject();
    const Vec2 size = sizeOf(r), at = o.position().xy();
    if (!sees(view, r)) return false;
    drawSpriteAt(g, view, *r.sprite, at, size, o.rotation(), r.color, r.flipX, r.flipY);
    return true;
}

/// The cells of a tile map that a view sees.
struct CellRange {
    Vec2 origin, cell;     // world units
    int x0, y0, x1, y1;    // inclusive
    bool whole;            // the grid reaches past every edge of the view
};

// Gives nothing for an empty grid or a cell size that is not positive. A grid wholly outside the
// view still gives a range, but one whose end lies before its start, so loops over it do nothing.
std::optional<CellRange> cellsSeen(const CameraView& view, const TileMapRenderer& map) {
    const int rows = map.rows();
    if (map.columns <= 0 || rows <= 0) return std::nullopt;
    const GameObject& o = map.gameObject();
    const Vec3 scale = o.lossyScale();
    const Vec2 cell{map.cellSize.x * scale.x, map.cellSize.y * scale.y};
    if (cell.x <= 0 || cell.y <= 0) return std::nullopt;
    const Vec2 origin = o.position().xy();
    // Rounding must go down, not towards zero: a view edge at -0.5 cells has to give -1, or the
    // grid would seem to reach past it.
    const int x0 = static_cast<int>(std::floor((view.worldMin.x - origin.x) / cell.x));
    const int y0 = static_cast<int>(std::floor((view.worldMin.y - origin.y) / cell.y));
    const int x1 = static_cast<int>(std::floor((view.worldMax.x - origin.x) / cell.x));
    const int y1 = static_cast<int>(std::floor((view.worldMax.y - origin.y) / cell.y));
    // The flag whole uses the indexes from before clamping. With 10 columns, a right edge at 9.5
    // gives index 9 and is covered; one at exactly 10 gives 10 and counts as not covered.
    return CellRange{origin, cell, std::max(0, x0), std::max(0, y0), std::min(map.columns - 1, x1), std::min(rows - 1, y1),
                     x0 >= 0 && y0 >= 0 && x1 < map.columns && y1 < rows};
}

/// The tile in a cell, or null for none.
const Sprite* tileIn(const TileMapRenderer& map, int x, int y) {
    const int t = map.tileAt(x, y);
    // Empty cells, indexes past the end of the tiles and empty sprite handles all come out as
    // null, so callers have one case to check.
    return t < 0 || static_cast<std::size_t>(t) >= map.tiles.size() ? nullptr : map.tiles[static_cast<std::size_t>(t)].get();
}

// The tint matters as well as the pixels: with a tint alpha below 1, even a solid tile lets the
// ground show through.
bool opaque(const TileMapRenderer& map, const Sprite& s) {
    return map.color.a >= 1 && s.texture->opaqueIn(s.region.x, s.region.y, s.region.w, s.region.h);
}

}  // namespace

/// Only the cells inside the view, each filling its cell exactly; edges are rounded to whole
/// pixels shared by neighbours so that no seams show between tiles.
int drawTiles(Graphics& g, const CameraView& view, const TileMapRenderer& map) {
    const std::optional<CellRange> seen = cellsSeen(view, map);
    if (!seen) return 0;
    const auto& [origin, cell, x0, y0, x1, y1, whole] = *seen;
    const bool straight = view.rotation == 0;
    int drawn = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const Sprite* tile = tileIn(map, x, y);
            if (!tile) continue;
            const Sprite& s = *tile;
            const Vec2 lo = origin + Vec2{static_cast<float>(x) * cell.x, static_cast<float>(y) * cell.y};
            ++drawn;
            if (!straight) {
                // The pivot is replaced by the bottom-left corner because lo is that corner of the
                // cell; the sprite's own pivot would shift the tile.
                drawSpriteAt(g, view, Sprite{s.name, s.texture, s.region, {0, 0}, s.pixelsPerUnit}, lo,
                             {cell.x, cell.y}, 0, map.color, false, false);
                continue;
            }
            const Vec2 a = view.toPixel(lo), b = view.toPixel(lo + cell);  // a: bottom-left, b: top-right
            // Edges are rounded, not sizes. Cells 16.5 pixels wide starting at 0 have edges 0, 17
            // and 33, so they are drawn 17 and 16 wide and still meet. Screen y runs down, so the
            // top comes from the upper corner b.
            const float left = std::round(a.x), right = std::round(b.x), top = std::round(b.y), bottom = std::round(a.y);
            DrawParams p;
            p.tint = map.color;
            // Cells never overlap, so an opaque tile may replace what is under it: a software
            // GL draws that far faster than a blend.
            if (opaque(map, s)) p.blend = BlendMode::None;
            g.drawTexture(*s.texture, s.region, {left, top, right - left, bottom - top}, p);
        }
    return drawn;
}

// Only sprites are tested against the view; every other kind on a visible layer counts as showing,
// so true may be too cautious but does not mean that something will be drawn.
bool mayShow(const CameraView& view, const DrawItem& item) {
    if (!view.seesLayer(item.layer)) return false;
    return item.kind != DrawItem::Kind::Sprite || sees(view, static_cast<const SpriteRenderer&>(*item.component));
}

// Counts by the same rule as drawTiles(), so the statistics stay the same when a kept picture is
// copied instead of the tiles being drawn.
int tilesSeen(const CameraView& view, const TileMapRenderer& map) {
    const std::optional<CellRange> seen = cellsSeen(view, map);
    int n = 0;
    for (int y = seen ? seen->y0 : 1; seen && y <= seen->y1; ++y)
        for (int x = seen->x0; x <= seen->x1; ++x) n += tileIn(map, x, y) != nullptr;
    return n;
}

bool tilesCover(const CameraView& view, const TileMapRenderer& map) {
    if (view.rotation != 0) return false;  // turned cells leave gaps at their rounded edges
    const std::optional<CellRange> seen = cellsSeen(view, map);
    if (!seen || !seen->whole) return false;
    for (int y = seen->y0; y <= seen->y1; ++y)
        for (int x = seen->x0; x <= seen->x1; ++x) {
            const Sprite* tile = tileIn(map, x, y);
            // One empty or partly clear cell is enough to fail, since what lies under the map
            // would show there.
            if (!tile || !opaque(map, *tile)) return false;
        }
    return true;
}

// One map has to cover the view alone; two maps that fill each other's gaps do not count.
bool tilesCover(const CameraView& view, const FrameContents& frame) {
    for (const DrawItem& item : frame.items)
        if (item.kind == DrawItem::Kind::Tiles && !item.emissive && view.seesLayer(item.layer) &&
            tilesCover(view, static_cast<const TileMapRenderer&>(*item.component)))
            return true;
    return false;
}

void drawSpriteAt(Graphics& g, const CameraView& view, const Sprite& sprite, Vec2 position, Vec2 size, float rotation,
                  Color tint, bool flipX, bool flipY) {
    // A negative scale mirrors like a flip; a flip mirrors about the pivot, so the pivot moves.
    flipX = flipX != (size.x < 0);
    // Comparing with != cancels a double mirror: a flipped sprite with a negative scale is drawn
    // unflipped.
    flipY = flipY != (size.y < 0);
    const float w = std::fabs(size.x) * view.unitPixels, h = std::fabs(size.y) * view.unitPixels;
    // A pivot at 0.25 moves to 0.75 when flipped, which keeps the same point of the picture on the
    // position.
    const float px = flipX ? 1 - sprite.pivot.x : sprite.pivot.x;
    const float py = flipY ? 1 - sprite.pivot.y : sprite.pivot.y;
    const Vec2 at = view.toPixel(position);
    // The pivot is measured from the bottom but the screen from the top, hence 1 - py. A 32 x 48
    // pixel sprite with pivot (0.5, 0) gives (16, 48), so it stands on its position.
    const Vec2 pivot{px * w, (1 - py) * h};
    DrawParams p;
    p.tint = tint;
    p.angle = view.screenAngle(rotation);
    if (p.angle != 0) p.pivot = pivot;
    p.flipX = flipX;
    p.flipY = flipY;
    g.drawTexture(*sprite.texture, sprite.region, {at.x - pivot.x, at.y - pivot.y, w, h}, p);
}

// Items before from are not looked at, whatever their kind. The index from TileCache::draw()
// therefore suits the call for non-emissive items; the cache passes over emissive ones without
// drawing them, so their call must not start there.
void drawWorld(Graphics& g, const CameraView& view, const FrameContents& frame, bool emissive, double now,
               RenderStats& stats, std::size_t from) {
    using K = DrawItem::Kind;
    for (std::size_t i = from; i < frame.items.size(); ++i) {
        const DrawItem& item = frame.items[i];
        if (item.emissive != emissive || !view.seesLayer(item.layer)) continue;
        switch (item.kind) {
            case K::Sprite:
                // drawSprite() returns false for a sprite outside the view, so only drawn sprites
                // are counted.
                stats.sprites += drawSprite(g, view, static_cast<const SpriteRenderer&>(*item.component));
                break;
            case K::Tiles: stats.tiles += drawTiles(g, view, static_cast<const TileMapRenderer&>(*item.component)); break;
            case K::Trail:
                drawTrail(g, view, static_cast<const TrailRenderer&>(*item.component), now);
                ++stats.trails;
                break;
            case K::Particles:
                stats.particles += drawParticles(g, view, static_cast<const ParticleEmitter&>(*item.component));
                break;
        }
    }
}

}  // namespace tl
