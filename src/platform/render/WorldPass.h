#pragma once
// Private to rendering: draws a frame's sorted renderers into one camera's view.
#include "platform/render/CameraView.h"
#include "platform/render/FrameContents.h"

namespace tl {

struct Sprite;

class TileMapRenderer;

/// Draws the items whose emissive flag equals emissive, in their order, that the view sees,
/// from the item at `from` on.
void drawWorld(Graphics& g, const CameraView& view, const FrameContents& frame, bool emissive, double now,
               RenderStats& stats, std::size_t from = 0);

/// Draws the cells of the map that the view sees; returns how many.
int drawTiles(Graphics& g, const CameraView& view, const TileMapRenderer& map);
/// Whether the item may show in the view (false only when surely not).
bool mayShow(const CameraView& view, const DrawItem& item);
/// How many cells with a tile the view sees.
int tilesSeen(const CameraView& view, const TileMapRenderer& map);
/// Whether the map's opaque tiles fill every pixel of the view.
bool tilesCover(const CameraView& view, const TileMapRenderer& map);

/// Whether opaque tiles fill every pixel of the view, so that a background under them would
/// never show.
bool tilesCover(const CameraView& view, const FrameContents& frame);

/// A sprite whose pivot sits at position, size in world units (negative flips), rotated degrees.
void drawSpriteAt(Graphics& g, const CameraView& view, const Sprite& sprite, Vec2 position, Vec2 size, float rotation,
                  Color tint, bool flipX, bool flipY);

/// The trail's ribbon and the emitter's particles (TrailPass.cpp).
void drawTrail(Graphics& g, const CameraView& view, const class TrailRenderer& trail, double now);
int drawParticles(Graphics& g, const CameraView& view, const class ParticleEmitter& emitter);

}  // namespace tl
