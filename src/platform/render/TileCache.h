#pragma once
// Private to rendering: the floor of a view kept as a picture. The tile maps drawn first, under
// everything else, are drawn once into a target a margin larger than the view and copied each
// frame shifted by whole pixels: one copy instead of two triangles a cell, which a software GL
// pays for on every frame. Drawn again when the view leaves the margin, changes size or zoom,
// or a map in it changes.
#include <array>
#include <cstddef>
#include <cstdint>
#include "platform/render/CameraView.h"
#include "platform/render/FrameContents.h"

namespace tl {

class TileCache {
public:
    /// Draws the view's leading tile maps when the backend keeps layers and the first of them
    /// covers the view; returns the index of the first item not drawn (0: none was).
    std::size_t draw(Graphics& g, const CameraView& view, const FrameContents& frame, RenderStats& stats);
    /// Frees the target made on g (call before switching backends).
    void release(Graphics& g);

private:
    /// One kept floor; a second lets two views (the world's and a map's) keep theirs.
    struct Picture {
        Graphics* owner = nullptr;
        TargetId target;
        PixelSize size;         // the target's
        int margin = 0;         // pixels round the view each way
        std::uint64_t key = 0;  // what was drawn: the maps, their cells and the view's size and zoom
        Vec2 eye;               // where the view looked from then
        std::uint64_t used = 0; // when last copied; the oldest makes way
    };
    static bool redraw(Picture& p, Graphics& g, const CameraView& view, const FrameContents& frame, std::size_t end,
                       std::uint64_t key);
    std::array<Picture, 2> pictures_;
    std::uint64_t copies_ = 0;
};

}  // namespace tl
