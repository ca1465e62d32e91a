#pragma once
// Contract other modules build on: the engine system that draws the frame, in the render step.
// Per active camera (lowest depth first), inside its viewport rectangle:
//   background -> tile maps, sprites, trails and particles by sortingOrder -> light map
//   (ambient + additive point lights cut by the occluders' shadows, multiplied over the
//   world) -> emissive sprites ->
//   screen effects (vignette, colour grade)
// then the debug overlay (world lines, when on), then overlays by ascending order (the UI),
// then the frame is shown.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/System.h"
#include "platform/render/Graphics.h"

namespace tl {

class Camera;
class DebugDraw;
class SpriteLibrary;
class World;

/// What the last frame drew, for tests and benchmarks.
struct RenderStats {
    int cameras = 0;
    int sprites = 0;
    int tiles = 0;
    int keptFloors = 0;  // views whose floor was copied from the picture kept of it
    int lights = 0;
    int particles = 0;
    int trails = 0;
};

class RenderSystem : public System {
public:
    explicit RenderSystem(World& world);
    ~RenderSystem() override;

    /// Draws through g from now on (not owned). The system never touches g after its own end,
    /// so g may go first; its offscreen targets go with it. Until set, the
    /// render step draws nothing (headless runs pay nothing) and the screen is 1280 x 720.
    void setGraphics(Graphics& g);
    Graphics& graphics();
    /// The screen size in pixels, as cameras convert to it.
    PixelSize screenSize() const;

    /// Screen-space drawing after the world: called each frame with the screen as target, in
    /// ascending order (equal orders by registration). Returns an id for removeOverlay.
    using Overlay = std::function<void(Graphics&)>;
    int addOverlay(int order, Overlay draw);
    void removeOverlay(int id);

    /// The sprite sheets of assets/sprites, loaded on first use; scene data resolves sprites here.
    SpriteLibrary& sprites();

    /// World-space debug lines, circles and polygons drawn over the world when enabled.
    DebugDraw& debugDraw();

    /// The render step: draws the frame and shows it.
    void render(World& world) override;
    /// Draws the current state of the world into the screen without showing it and returns the
    /// pixels; the next render() draws afresh.
    Image renderToImage();
    /// renderToImage() written as a PNG; false (and a logged error naming the path) on failure.
    bool screenshot(const std::string& path);

    /// The cameras that draw this frame, in drawing order.
    std::vector<Camera*> activeCameras() const;
    const RenderStats& stats() const { return stats_; }

private:
    void drawFrame(const struct FrameContents& frame);
    struct Impl;
    World& world_;
    std::unique_ptr<Impl> impl_;
    RenderStats stats_;
};

}  // namespace tl
