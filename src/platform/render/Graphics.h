#pragma once
// Contract other modules build on: the drawing backend every system draws through.
// Coordinates are pixels of the current target, origin top-left, y down. Implementations:
// SdlGraphics (SDL_Renderer: a window's, or a software one with no window) and
// RecordingGraphics (keeps a list of what was drawn for tests; can forward to another backend).
//
// A frame: beginFrame() -> draws (to the screen or to offscreen targets) -> endFrame(). UI and
// other screen-space drawing register an overlay with RenderSystem so that it runs after the
// world, its lights and its screen effects.
#include <cstdint>
#include <optional>
#include <span>

#include "platform/core/Math.h"
#include "platform/render/Image.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace tl {

/// A rectangle in pixels (floating), x and y from the top-left.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const Rect&) const = default;
};

/// Size in whole pixels.
struct PixelSize {
    int w = 0, h = 0;
    constexpr bool operator==(const PixelSize&) const = default;
};

/// How a draw combines with what is already there (colours 0..1, src already tinted).
enum class BlendMode {
    None,      // dst = src
    Alpha,     // dst = src * srcA + dst * (1 - srcA)
    Add,       // dst = src * srcA + dst
    Multiply,  // dst = src * dst (the light map over the world)
};

/// An offscreen target (the light map); 0 is the screen. Owned by the backend that made it.
struct TargetId {
    std::uint32_t value = 0;
    constexpr explicit operator bool() const { return value != 0; }
    constexpr bool operator==(const TargetId&) const = default;
};

/// How a texture region is drawn into a rectangle.
struct DrawParams {
    Color tint{1, 1, 1, 1};
    /// Degrees clockwise on screen, about pivot (pixels from the rectangle's top-left).
    float angle = 0;
    std::optional<Vec2> pivot;  // default: the rectangle's centre
    bool flipX = false;
    bool flipY = false;
    BlendMode blend = BlendMode::Alpha;
};

/// One corner of a triangle: a position in pixels, a colour, texture coordinates 0..1.
struct Vertex {
    Vec2 position;
    Color color{1, 1, 1, 1};
    Vec2 uv;
};

class Graphics {
public:
    virtual ~Graphics() = default;

    /// Size of the screen (drawable pixels of the window, not points).
    virtual PixelSize outputSize() const = 0;
    /// Size of the current target.
    virtual PixelSize targetSize() const = 0;

    /// Starts a frame on the screen: target reset to the screen, no clip.
    virtual void beginFrame() = 0;
    /// Shows the frame (a window presents; headless backends keep the pixels for readPixels).
    virtual void endFrame() = 0;

    /// Makes an offscreen target of w x h pixels, cleared to transparent black. A smooth one is
    /// filtered when drawn stretched; a sharp one is copied pixel for pixel, which costs less.
    virtual TargetId createTarget(int w, int h, bool smooth = true) = 0;
    virtual void destroyTarget(TargetId t) = 0;
    /// Draws go to t from now on; TargetId{} is the screen. Resets the clip.
    virtual void setTarget(TargetId t) = 0;
    virtual TargetId target() const = 0;
    /// Clips draws to r in the current target; nullopt draws everywhere.
    virtual void setClip(std::optional<Rect> r) = 0;

    /// Fills the clip area (or the whole target) with c, ignoring blending.
    virtual void clear(Color c) = 0;
    virtual void fillRect(Rect r, Color c, BlendMode blend = BlendMode::Alpha) = 0;
    /// Draws a region of a texture (nullopt: all of it) into dst.
    virtual void drawTexture(const Texture& t, std::optional<PixelRect> src, Rect dst, const DrawParams& p = {}) = 0;
    /// Whether parts of a target drawn side by side with drawTarget's src join as the whole
    /// target drawn at once would (no seams in the smoothing).
    virtual bool joinsTargetParts() const = 0;
    /// Draws an offscreen target (or the src part of it) stretched over dst, smoothly filtered
    /// with the texels round src, as if the whole target were drawn and dst cut out of it.
    virtual void drawTarget(TargetId t, Rect dst, Color tint = {1, 1, 1, 1}, BlendMode blend = BlendMode::Alpha,
                            std::optional<PixelRect> src = std::nullopt) = 0;
    /// Whether a layer drawn once into a target and copied each frame is cheaper than drawing
    /// it each frame (a GL renderer pays for every triangle; a recording should see the tiles).
    virtual bool keepsLayers() const { return false; }
    /// Draws triangles (every three indices one triangle), textured when t is given.
    virtual void drawTriangles(const Texture* t, std::span<const Vertex> vertices, std::span<const int> indices,
                               BlendMode blend = BlendMode::Alpha) = 0;
    /// Draws a polyline through points; closed joins the last to the first.
    virtual void drawLines(std::span<const Vec2> points, Color c, bool closed = false) = 0;

    /// The pixels of the current target as drawn so far (call before endFrame for the screen).
    virtual Image readPixels() = 0;
};

}  // namespace tl
