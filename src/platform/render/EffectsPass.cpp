#include "platform/render/EffectsPass.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/BuiltinTextures.h"
#include "platform/render/ColorGrade.h"
#include "platform/render/ScreenEffects.h"

namespace tl {

namespace {

/// Reads the view back, grades it and puts it back: a full read-back, so only when asked for.
void grade(Graphics& g, const CameraView& view, const Grade& grade) {
    Image frame = g.readPixels();
    const int x0 = std::max(0, static_cast<int>(view.rect.x)), y0 = std::max(0, static_cast<int>(view.rect.y));
    const int x1 = std::min(frame.width, static_cast<int>(std::ceil(view.rect.x + view.rect.w)));
    const int y1 = std::min(frame.height, static_cast<int>(std::ceil(view.rect.y + view.rect.h)));
    if (x1 <= x0 || y1 <= y0) return;
    Image part(x1 - x0, y1 - y0);
    for (int y = y0; y < y1; ++y)
        std::copy_n(&frame.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) + static_cast<std::size_t>(x0)) * 4],
                    static_cast<std::size_t>(part.width) * 4, &part.rgba[static_cast<std::size_t>(y - y0) * static_cast<std::size_t>(part.width) * 4]);
    applyGrade(part, grade);
    const TextureHandle t = Texture::create(std::move(part), "graded frame");
    DrawParams p;
    p.blend = BlendMode::None;
    g.drawTexture(*t, std::nullopt,
                  {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0), static_cast<float>(y1 - y0)}, p);
}

constexpr int kVignetteSegments = 64;  // a multiple of 8, so that the outer ring meets the corners
constexpr int kVignetteRings = 16;

/// The vignette as rings of coloured triangles from where it starts out to the corners: no
/// texture to sample and nothing drawn over the clear middle, which a stretched texture costs
/// a software renderer dearly. The rings are close enough that the curve between them stays
/// within a step of eight bits.
void drawVignette(Graphics& g, Rect rect, Color color, float intensity) {
    static thread_local std::vector<Vertex> vertices;
    static thread_local std::vector<int> indices;
    vertices.clear();
    indices.clear();
    const Vec2 centre{rect.x + rect.w / 2, rect.y + rect.h / 2}, half{rect.w / 2, rect.h / 2};
    const float inner = kVignetteStart * std::sqrt(2.0f), outer = std::sqrt(2.0f);
    for (int k = 0; k <= kVignetteRings; ++k) {
        const float d = inner + (outer - inner) * static_cast<float>(k) / kVignetteRings;
        const Color c{color.r, color.g, color.b, intensity * vignetteAt(d)};
        for (int i = 0; i < kVignetteSegments; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / kVignetteSegments;
            vertices.push_back({{centre.x + half.x * d * std::cos(a), centre.y + half.y * d * std::sin(a)}, c, {}});
        }
    }
    for (int k = 0; k < kVignetteRings; ++k)
        for (int i = 0; i < kVignetteSegments; ++i) {
            const int a = k * kVignetteSegments + i, b = k * kVignetteSegments + (i + 1) % kVignetteSegments;
            indices.insert(indices.end(), {a, a + kVignetteSegments, b + kVignetteSegments, a, b + kVignetteSegments, b});
        }
    g.drawTriangles(nullptr, vertices, indices, BlendMode::Alpha);
}

}  // namespace

void drawScreenEffects(Graphics& g, const CameraView& view, const ScreenEffects& e) {
    const Color t = e.tint;
    if (t.r != 1 || t.g != 1 || t.b != 1) g.fillRect(view.rect, {t.r, t.g, t.b, 1}, BlendMode::Multiply);
    const Grade gr{e.saturation, e.contrast};
    if (!gr.identity()) grade(g, view, gr);
    if (e.vignetteIntensity > 0) drawVignette(g, view.rect, e.vignetteColor, std::min(1.0f, e.vignetteIntensity));
}

}  // namespace tl
