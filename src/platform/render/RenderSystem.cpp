#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/render/AmbientLight.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/EffectsPass.h"
#include "platform/render/FrameContents.h"
#include "platform/render/LightPass.h"
#include "platform/render/RecordingGraphics.h"
#include "platform/render/SpriteSheet.h"
#include "platform/render/TileCache.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/WorldPass.h"

namespace tl {

struct RenderSystem::Impl {
    RecordingGraphics fallback;  // until the app gives a real backend
    Graphics* graphics = nullptr;
    SpriteLibrary sprites;
    DebugDraw debug;
    LightPass lights;
    TileCache floor;
    struct OverlayEntry {
        int id, order;
        Overlay draw;
    };
    std::vector<OverlayEntry> overlays;
    int nextOverlay = 1;

    Graphics& g() { return graphics ? *graphics : fallback; }
};

RenderSystem::RenderSystem(World& world) : world_(world), impl_(std::make_unique<Impl>()) {}

// The backend may already be gone (a test's window); its own end frees the light maps.
RenderSystem::~RenderSystem() = default;

void RenderSystem::setGraphics(Graphics& g) {
    if (impl_->graphics == &g) return;
    if (impl_->graphics) {
        impl_->lights.release(*impl_->graphics);
        impl_->floor.release(*impl_->graphics);
    }
    impl_->graphics = &g;
}

Graphics& RenderSystem::graphics() { return impl_->g(); }
PixelSize RenderSystem::screenSize() const { return impl_->g().outputSize(); }
SpriteLibrary& RenderSystem::sprites() { return impl_->sprites; }
DebugDraw& RenderSystem::debugDraw() { return impl_->debug; }

int RenderSystem::addOverlay(int order, Overlay draw) {
    auto& list = impl_->overlays;
    const int id = impl_->nextOverlay++;
    auto at = std::upper_bound(list.begin(), list.end(), order, [](int o, const Impl::OverlayEntry& e) { return o < e.order; });
    list.insert(at, {id, order, std::move(draw)});
    return id;
}

void RenderSystem::removeOverlay(int id) {
    std::erase_if(impl_->overlays, [id](const Impl::OverlayEntry& e) { return e.id == id; });
}

std::vector<Camera*> RenderSystem::activeCameras() const { return Camera::active(world_); }

void RenderSystem::render(World&) {
    const double now = world_.clock().time();
    if (!impl_->graphics) {
        // Headless runs draw nothing, so they gather nothing; trails still record their path.
        for (TrailRenderer* t : world_.objectsOfType<TrailRenderer>())
            if (t->enabled()) t->advance(now);
        return;
    }
    world_.beforeDraw();
    FrameContents frame = FrameContents::gather(world_);
    for (TrailRenderer* t : frame.trails) t->advance(now);
    drawFrame(frame);
    impl_->g().endFrame();
}

Image RenderSystem::renderToImage() {
    world_.beforeDraw();
    drawFrame(FrameContents::gather(world_));
    Image img = impl_->g().readPixels();
    impl_->g().endFrame();
    return img;
}

bool RenderSystem::screenshot(const std::string& path) { return savePng(renderToImage(), path); }

void RenderSystem::drawFrame(const FrameContents& frame) {
    Graphics& g = impl_->g();
    const double now = world_.clock().time();
    stats_ = {};
    g.beginFrame();
    g.setClip(std::nullopt);
    const std::vector<Camera*> cameras = Camera::active(world_);
    // A first camera that covers the screen clears all of it to its background: a clear before
    // it would be a whole screen written for nothing, which a software GL pays in full.
    const PixelSize screen = g.outputSize();
    const bool covered = !cameras.empty() && cameras.front()->backgroundColor.a > 0 && [&] {
        const Rect r = CameraView::of(*cameras.front()).rect;
        return r.x <= 0 && r.y <= 0 && r.x + r.w >= static_cast<float>(screen.w) && r.y + r.h >= static_cast<float>(screen.h);
    }();
    if (!covered) g.clear({0, 0, 0, 1});
    const std::vector<DebugDraw::Shape> shapes = impl_->debug.collect();
    for (Camera* cam : cameras) {
        const CameraView view = CameraView::of(*cam);
        if (view.rect.w <= 0 || view.rect.h <= 0) continue;
        ++stats_.cameras;
        g.setClip(view.rect);
        // A clear costs a software GL as much as a whole-screen draw; under a floor it is unseen.
        if (cam->backgroundColor.a > 0 && !tilesCover(view, frame)) g.clear(cam->backgroundColor);
        drawWorld(g, view, frame, false, now, stats_, impl_->floor.draw(g, view, frame, stats_));
        if (cam->lit && frame.ambient) stats_.lights += impl_->lights.draw(g, view, frame.ambient->color, frame.lights, frame.occluders);
        drawWorld(g, view, frame, true, now, stats_);
        if (cam->postProcessing && frame.effects) drawScreenEffects(g, view, *frame.effects);
        for (const DebugDraw::Shape& s : shapes) {
            std::vector<Vec2> px;
            for (Vec2 p : s.points) px.push_back(view.toPixel(p));
            g.drawLines(px, s.color, s.closed);
        }
    }
    g.setClip(std::nullopt);
    const auto overlays = impl_->overlays;  // an overlay may remove itself
    for (const Impl::OverlayEntry& o : overlays) {
        g.setTarget({});
        o.draw(g);
    }
}

}  // namespace tl
