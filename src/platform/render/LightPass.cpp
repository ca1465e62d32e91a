#include "platform/render/LightPass.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/BuiltinTextures.h"
#include "platform/render/PointLight.h"

namespace tl {

TargetId LightPass::mapFor(Graphics& g, PixelSize size) {
    for (const Map& m : maps_)
        if (m.owner == &g && m.size == size) return m.id;
    // Views rarely change size; a resize replaces the old map of that backend.
    if (maps_.size() >= 4) release(g);
    const TargetId id = g.createTarget(size.w, size.h);
    if (id) maps_.push_back({&g, size, id});
    return id;
}

void LightPass::release(Graphics& g) {
    for (const Map& m : maps_)
        if (m.owner == &g) g.destroyTarget(m.id);
    std::erase_if(maps_, [&g](const Map& m) { return m.owner == &g; });
}

int LightPass::draw(Graphics& g, const CameraView& view, Color ambient, const std::vector<PointLight*>& lights) {
    const PixelSize size{std::max(1, static_cast<int>(std::ceil(view.rect.w / kDownscale))),
                         std::max(1, static_cast<int>(std::ceil(view.rect.h / kDownscale)))};
    const TargetId map = mapFor(g, size);
    if (!map) return 0;
    const TargetId screen = g.target();
    g.setTarget(map);
    g.clear({ambient.r, ambient.g, ambient.b, 1});
    int drawn = 0;
    for (const PointLight* l : lights) {
        const Vec2 at = l->gameObject().position().xy();
        const Vec2 reach{l->radius, l->radius};
        if (l->radius <= 0 || l->intensity <= 0 || !view.sees(at - reach, at + reach)) continue;
        const Vec2 p = (view.toPixel(at) - Vec2{view.rect.x, view.rect.y}) / static_cast<float>(kDownscale);
        const float r = l->radius * view.unitPixels / static_cast<float>(kDownscale);
        DrawParams params;
        params.blend = BlendMode::Add;
        // Colour modulation stops at 1: a brighter light adds its circle again.
        for (float left = std::min(l->intensity, 4.0f); left > 0; left -= 1) {
            const float k = std::min(left, 1.0f);
            params.tint = {l->color.r * k, l->color.g * k, l->color.b * k, 1};
            g.drawTexture(*lightTexture(l->falloff), std::nullopt, {p.x - r, p.y - r, 2 * r, 2 * r}, params);
        }
        ++drawn;
    }
    g.setTarget(screen);
    g.setClip(view.rect);
    // Whole map pixels over the rectangle; the clip trims the rounding at the far edges.
    const float k = static_cast<float>(kDownscale);
    g.drawTarget(map, {view.rect.x, view.rect.y, static_cast<float>(size.w) * k, static_cast<float>(size.h) * k},
                 {1, 1, 1, 1}, BlendMode::Multiply);
    return drawn;
}

}  // namespace tl
