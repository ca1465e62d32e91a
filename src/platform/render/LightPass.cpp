#include "platform/render/LightPass.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/BuiltinTextures.h"
#include "platform/render/LightOccluder.h"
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

namespace {

OccluderShape shapeOf(const LightOccluder& o) {
    const GameObject& obj = o.gameObject();
    const Vec2 half = o.size * 0.5f;
    return OccluderShape::of({obj.transformPoint(o.offset + Vec2{-half.x, -half.y}),
                              obj.transformPoint(o.offset + Vec2{half.x, -half.y}),
                              obj.transformPoint(o.offset + Vec2{half.x, half.y}),
                              obj.transformPoint(o.offset + Vec2{-half.x, half.y})},
                             o.faceDepth);
}

}  // namespace

int LightPass::draw(Graphics& g, const CameraView& view, Color ambient, const std::vector<PointLight*>& lights,
                    const std::vector<LightOccluder*>& occluders) {
    const PixelSize size{std::max(1, static_cast<int>(std::ceil(view.rect.w / kDownscale))),
                         std::max(1, static_cast<int>(std::ceil(view.rect.h / kDownscale)))};
    const TargetId map = mapFor(g, size);
    if (!map) return 0;
    shapes_.clear();
    for (const LightOccluder* o : occluders)
        if (o->size.x > 0 && o->size.y > 0) shapes_.push_back(shapeOf(*o));
    const TargetId screen = g.target();
    g.setTarget(map);
    g.clear({ambient.r, ambient.g, ambient.b, 1});
    int drawn = 0;
    for (const PointLight* l : lights) {
        const Vec2 at = l->gameObject().position().xy();
        const Vec2 reach{l->radius, l->radius};
        if (l->radius <= 0 || l->intensity <= 0 || !view.sees(at - reach, at + reach)) continue;
        drawLight(g, view, *l);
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

void LightPass::drawLight(Graphics& g, const CameraView& view, const PointLight& l) {
    const Vec2 at = l.gameObject().position().xy();
    const Vec2 origin{view.rect.x, view.rect.y};
    const float scale = 1.0f / static_cast<float>(kDownscale);
    const bool shadowed = litArea(at, l.radius, l.sourceRadius, shapes_, area_);
    if (shadowed) {
        vertices_.resize(area_.vertices.size());
        for (std::size_t i = 0; i < vertices_.size(); ++i) {
            const Vec2 p = area_.vertices[i].position;
            vertices_[i].position = (view.toPixel(p) - origin) * scale;
            // The texture is round, so no flip; SDL refuses a coordinate even a rounding off 0..1.
            const Vec2 uv = (p - at) / (2 * l.radius) + Vec2{0.5f, 0.5f};
            vertices_[i].uv = {std::clamp(uv.x, 0.0f, 1.0f), std::clamp(uv.y, 0.0f, 1.0f)};
        }
    }
    const Vec2 centre = (view.toPixel(at) - origin) * scale;
    const float r = l.radius * view.unitPixels * scale;
    const Texture& texture = *lightTexture(l.falloff);
    // Colour modulation stops at 1: a brighter light adds its light again.
    for (float left = std::min(l.intensity, 4.0f); left > 0; left -= 1) {
        const float k = std::min(left, 1.0f);
        const Color c{l.color.r * k, l.color.g * k, l.color.b * k, 1};
        if (shadowed) {
            for (std::size_t i = 0; i < vertices_.size(); ++i) {
                const float share = area_.vertices[i].light;
                vertices_[i].color = {c.r * share, c.g * share, c.b * share, 1};
            }
            g.drawTriangles(&texture, vertices_, area_.indices, BlendMode::Add);
        } else {
            DrawParams params;
            params.blend = BlendMode::Add;
            params.tint = c;
            g.drawTexture(texture, std::nullopt, {centre.x - r, centre.y - r, 2 * r, 2 * r}, params);
        }
    }
}

}  // namespace tl
