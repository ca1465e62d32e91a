#pragma once
// Contract other modules build on: the SDL_Renderer backend, on a window's renderer or on a
// software renderer drawing into memory (real pixels with no window, for headless checks).
#include <memory>

#include "platform/render/Graphics.h"

struct SDL_Renderer;

namespace tl {

class SdlGraphics : public Graphics {
public:
    /// Draws with a window's renderer (not owned; it must outlive this backend).
    static std::unique_ptr<SdlGraphics> forRenderer(SDL_Renderer* renderer);
    /// Draws into a w x h image in memory with SDL's software renderer; nullptr (logged) on failure.
    static std::unique_ptr<SdlGraphics> software(int w, int h);
    ~SdlGraphics() override;

    /// The renderer, for modules that must call SDL themselves (SDL_ttf text uploads).
    SDL_Renderer* renderer() const;

    PixelSize outputSize() const override;
    PixelSize targetSize() const override;
    void beginFrame() override;
    void endFrame() override;
    TargetId createTarget(int w, int h, bool smooth) override;
    void destroyTarget(TargetId t) override;
    void setTarget(TargetId t) override;
    TargetId target() const override;
    void setClip(std::optional<Rect> r) override;
    void clear(Color c) override;
    void fillRect(Rect r, Color c, BlendMode blend) override;
    void drawTexture(const Texture& t, std::optional<PixelRect> src, Rect dst, const DrawParams& p) override;
    bool joinsTargetParts() const override;
    bool keepsLayers() const override;
    void drawTarget(TargetId t, Rect dst, Color tint, BlendMode blend, std::optional<PixelRect> src) override;
    void drawTriangles(const Texture* t, std::span<const Vertex> vertices, std::span<const int> indices,
                       BlendMode blend) override;
    void drawLines(std::span<const Vec2> points, Color c, bool closed) override;
    Image readPixels() override;

private:
    struct Impl;
    explicit SdlGraphics(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace tl
