/*
 * Keeps the bottom tile maps of a view as a picture and copies the visible part of it to the
 * screen. Each draw gathers the leading maps, hashes what they would look like, and looks for a
 * kept picture with that hash whose margin still holds the view; failing that, the least recently
 * used picture is redrawn. The returned index tells the caller where to go on drawing, and 0 means
 * that it must draw everything itself.
 */
#include "platform/render/TileCache.h"

#include <cmath>
#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/TileMapRenderer.h"
#include "platform/render/WorldPass.h"

namespace tl {

namespace {

/// FNV-1a over the bytes of values, enough to tell one drawn floor from another.
struct Hash {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void add(const T& v) {
        bytes(&v, sizeof v);
    }
};

// Sprites count by address, so swapping a tile's sprite changes the key. The view's position is
// left out of the key on purpose: moving is handled by shifting the source rectangle.
void hashMap(Hash& h, const TileMapRenderer& map) {
    const GameObject& o = map.gameObject();
    h.add(&map);
    h.add(map.columns);
    h.add(map.cellSize);
    h.add(map.color);
    h.add(o.position().xy());
    h.add(o.lossyScale());
    h.bytes(map.cells.data(), map.cells.size() * sizeof(int));
    for (const SpriteHandle& s : map.tiles) h.add(s.get());
}

bool whole(float v) { return std::floor(v) == v; }

}  // namespace

std::size_t TileCache::draw(Graphics& g, const CameraView& view, const FrameContents& frame, RenderStats& stats) {
    // The picture is copied pixel for pixel, so a view at a fractional position or size cannot use
    // it.
    if (!g.keepsLayers() || !whole(view.rect.x) || !whole(view.rect.y) || !whole(view.rect.w) || !whole(view.rect.h))
        return 0;
    // The tile maps under everything else this pass draws, the first covering the view.
    std::vector<const TileMapRenderer*> maps;
    std::size_t end = 0;
    for (std::size_t i = 0; i < frame.items.size(); ++i) {
        const DrawItem& item = frame.items[i];
        // Items that are skipped here do not end the run: a sprite outside the view may lie
        // between two maps. The first other item that may show does end it, since later maps must
        // be drawn over it.
        if (item.emissive || !mayShow(view, item)) continue;
        if (item.kind != DrawItem::Kind::Tiles) break;
        maps.push_back(static_cast<const TileMapRenderer*>(item.component));
        end = i + 1;
    }
    // The copy replaces what is on the screen, so the lowest map must fill the view with opaque
    // tiles. This is checked on every call, also when a kept picture is reused.
    if (maps.empty() || !tilesCover(view, *maps.front())) return 0;
    Hash key;
    key.add(view.rect.w);
    key.add(view.rect.h);
    key.add(view.unitPixels);
    for (const TileMapRenderer* m : maps) hashMap(key, *m);

    const int w = static_cast<int>(view.rect.w), h = static_cast<int>(view.rect.h);
    auto source = [&](const Picture& p) {
        const Vec2 moved = (view.eye - p.eye) * view.unitPixels;  // screen y is down
        // With a margin of 160, an eye 3 pixels further right and 2 further up than when the
        // picture was drawn gives a source at (163, 158).
        return PixelRect{p.margin + static_cast<int>(std::lround(moved.x)), p.margin - static_cast<int>(std::lround(moved.y)), w, h};
    };
    auto fits = [&](const Picture& p) {
        const PixelRect s = source(p);
        return p.owner == &g && p.target && p.key == key.h && s.x >= 0 && s.y >= 0 && s.x + w <= p.size.w && s.y + h <= p.size.h;
    };
    Picture* picture = nullptr;
    for (Picture& p : pictures_)
        if (fits(p)) picture = &p;
    if (!picture) {
        picture = &pictures_[0];
        // Unused pictures have used at 0, so they are taken before one that holds a floor.
        for (Picture& p : pictures_)
            if (p.used < picture->used) picture = &p;
        if (!redraw(*picture, g, view, frame, end, key.h)) return 0;
    }
    picture->used = ++copies_;
    g.drawTarget(picture->target, view.rect, {1, 1, 1, 1}, BlendMode::None, source(*picture));
    for (const TileMapRenderer* m : maps) stats.tiles += tilesSeen(view, *m);
    ++stats.keptFloors;
    return end;
}

bool TileCache::redraw(Picture& p, Graphics& g, const CameraView& view, const FrameContents& frame, std::size_t end,
                       std::uint64_t key) {
    const int w = static_cast<int>(view.rect.w), h = static_cast<int>(view.rect.h);
    // A 1280 x 720 view gets a margin of 160 and a target of 1600 x 1040, so the eye can move 160
    // pixels each way before a redraw.
    const int margin = static_cast<int>(std::lround(std::max(w, h) / 8.0));
    const PixelSize size{w + 2 * margin, h + 2 * margin};
    if (p.owner != &g || !p.target || size != p.size) {
        // The old target goes back to the backend that made it, which must therefore still exist;
        // release() has to come before a backend is destroyed.
        if (p.owner && p.target) p.owner->destroyTarget(p.target);
        p = {};
        p.target = g.createTarget(size.w, size.h, false);  // copied by whole pixels
        if (!p.target) return false;
        p.owner = &g;
        p.size = size;
    }
    p.margin = margin;
    p.key = key;
    p.eye = view.eye;
    // The same view moved into the target by whole pixels, so that cells round as on screen.
    CameraView inTarget = view;
    inTarget.rect = {static_cast<float>(margin), static_cast<float>(margin), view.rect.w, view.rect.h};
    const Vec2 reach = Vec2{1, 1} * (static_cast<float>(margin) / view.unitPixels);
    // The world bounds grow with the margin, or drawTiles would leave out the cells that lie in
    // it.
    inTarget.worldMin = view.worldMin - reach;
    inTarget.worldMax = view.worldMax + reach;
    const TargetId screen = g.target();
    g.setTarget(p.target);
    g.clear({0, 0, 0, 1});
    for (std::size_t i = 0; i < end; ++i) {
        const DrawItem& item = frame.items[i];
        // This must pick the same maps that draw() hashed, or the key would not describe the
        // picture.
        if (item.kind != DrawItem::Kind::Tiles || item.emissive || !view.seesLayer(item.layer)) continue;
        drawTiles(g, inTarget, static_cast<const TileMapRenderer&>(*item.component));
    }
    g.setTarget(screen);
    g.setClip(view.rect);
    return true;
}

void TileCache::release(Graphics& g) {
    for (Picture& p : pictures_)
        if (p.owner == &g) {
            if (p.target) g.destroyTarget(p.target);
            p = {};
        }
}

}  // namespace tl
