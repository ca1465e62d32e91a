/*
 * Applies the scene's screen effects to one camera's rectangle in the current target. The order
 * matters: the grade works on tinted pixels, and the vignette goes on last, so it is not graded
 * itself. Steps whose settings would change nothing are skipped, which saves most for the grade
 * with its read-back.
 */
#include "platform/render/EffectsPass.h"

#include <algorithm>
#include <cmath>

#include "platform/render/BuiltinTextures.h"
#include "platform/render/ColorGrade.h"
#include "platform/render/ScreenEffects.h"

namespace tl {

namespace {

/// Reads the view back, grades it and puts it back: a full read-back, so only when asked for.
void grade(Graphics& g, const CameraView& view, const Grade& grade) {
    Image frame = g.readPixels();
    // Rounds the rectangle outwards to whole pixels and cuts it to the frame: a span from 10.4 to
    // 20.2 becomes 10 up to, but not including, 21.
    const int x0 = std::max(0, static_cast<int>(view.rect.x)), y0 = std::max(0, static_cast<int>(view.rect.y));
    const int x1 = std::min(frame.width, static_cast<int>(std::ceil(view.rect.x + view.rect.w)));
    const int y1 = std::min(frame.height, static_cast<int>(std::ceil(view.rect.y + view.rect.h)));
    // A view wholly off the frame would otherwise ask for an image of zero or negative size.
    if (x1 <= x0 || y1 <= y0) return;
    Image part(x1 - x0, y1 - y0);
    for (int y = y0; y < y1; ++y)
        std::copy_n(&frame.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) + static_cast<std::size_t>(x0)) * 4],
                    static_cast<std::size_t>(part.width) * 4, &part.rgba[static_cast<std::size_t>(y - y0) * static_cast<std::size_t>(part.width) * 4]);
    applyGrade(part, grade);
    const TextureHandle t = Texture::create(std::move(part), "graded frame");
    DrawParams p;
    // The graded pixels must replace the old ones; alpha blending would let the ungraded picture
    // through wherever alpha is below 1.
    p.blend = BlendMode::None;
    g.drawTexture(*t, std::nullopt,
                  {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0), static_cast<float>(y1 - y0)}, p);
}

}  // namespace

void drawScreenEffects(Graphics& g, const CameraView& view, const ScreenEffects& e) {
    const Color t = e.tint;
    // The tint's own alpha plays no part.
    if (t.r != 1 || t.g != 1 || t.b != 1) g.fillRect(view.rect, {t.r, t.g, t.b, 1}, BlendMode::Multiply);
    const Grade gr{e.saturation, e.contrast};
    if (!gr.identity()) grade(g, view, gr);
    if (e.vignetteIntensity > 0) {
        DrawParams p;
        p.tint = {e.vignetteColor.r, e.vignetteColor.g, e.vignetteColor.b, std::min(1.0f, e.vignetteIntensity)};
        g.drawTexture(*vignetteTexture(), std::nullopt, view.rect, p);
    }
}

}  // namespace tl
