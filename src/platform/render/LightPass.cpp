#include "platform/render/LightPass.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

constexpr float kInfinity = std::numeric_limits<float>::infinity();

/// A rectangle of map pixels, x0 and y0 in it, x1 and y1 just past it.
struct MapBox {
    int x0, y0, x1, y1;
};

OccluderShape shapeOf(const LightOccluder& o) {
    const GameObject& obj = o.gameObject();
    const Vec2 half = o.size * 0.5f;
    return OccluderShape::of({obj.transformPoint(o.offset + Vec2{-half.x, -half.y}),
                              obj.transformPoint(o.offset + Vec2{half.x, -half.y}),
                              obj.transformPoint(o.offset + Vec2{half.x, half.y}),
                              obj.transformPoint(o.offset + Vec2{-half.x, half.y})},
                             o.faceDepth);
}

/// Splits the map into bands of rectangles that some light reaches (lit) and rectangles of
/// nothing but the ambient colour (dark), each map pixel in exactly one of them.
void splitByReach(const std::vector<MapBox>& reach, PixelSize size, std::vector<MapBox>& lit, std::vector<MapBox>& dark) {
    lit.clear();
    dark.clear();
    std::vector<int> ys{0, size.h};
    for (const MapBox& b : reach) ys.insert(ys.end(), {b.y0, b.y1});
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    // A rectangle continues the one just above it when it spans the same columns.
    auto add = [](std::vector<MapBox>& list, MapBox b) {
        for (MapBox& above : list)
            if (above.y1 == b.y0 && above.x0 == b.x0 && above.x1 == b.x1) {
                above.y1 = b.y1;
                return;
            }
        list.push_back(b);
    };
    std::vector<std::pair<int, int>> spans;
    for (std::size_t i = 0; i + 1 < ys.size(); ++i) {
        const int y0 = ys[i], y1 = ys[i + 1];
        spans.clear();
        for (const MapBox& b : reach)
            if (b.y0 <= y0 && b.y1 >= y1) spans.push_back({b.x0, b.x1});
        std::sort(spans.begin(), spans.end());
        int x = 0;
        for (std::size_t k = 0; k < spans.size();) {
            const int from = spans[k].first;
            int to = spans[k].second;
            for (++k; k < spans.size() && spans[k].first <= to; ++k) to = std::max(to, spans[k].second);
            if (from > x) add(dark, {x, y0, from, y1});
            add(lit, {from, y0, to, y1});
            x = to;
        }
        if (x < size.w) add(dark, {x, y0, size.w, y1});
    }
}

constexpr int kReachStrips = 6;

/// Where in the strip y0..y1 the triangle abc lies, widening span (x from, x to) by it.
void widenByTriangle(Vec2 a, Vec2 b, Vec2 c, float y0, float y1, std::pair<float, float>& span) {
    auto take = [&span](float x) { span = {std::min(span.first, x), std::max(span.second, x)}; };
    const Vec2 corners[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        const Vec2 p = corners[i], q = corners[(i + 1) % 3];
        if (p.y >= y0 && p.y <= y1) take(p.x);
        for (float y : {y0, y1})
            if ((p.y - y) * (q.y - y) < 0) take(p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y));
    }
}

/// The map pixels a light at centre (map pixels) of radius r can change, as strips across its
/// circle: where its lit triangles lie when shadowed (positions in map pixels), else the whole
/// circle; a map pixel more each way for the smoothing that reaches past them.
void addReach(Vec2 centre, float r, const std::vector<Vertex>* vertices, const std::vector<int>& indices,
              PixelSize size, std::vector<MapBox>& reach) {
    const float h = 2 * r / kReachStrips;
    for (int k = 0; k < kReachStrips; ++k) {
        const float y0 = centre.y - r + h * static_cast<float>(k), y1 = y0 + h;
        const float dy = std::max({0.0f, y0 - centre.y, centre.y - y1});
        if (dy >= r) continue;
        const float half = std::sqrt(r * r - dy * dy);
        std::pair<float, float> span{centre.x - half, centre.x + half};
        if (vertices) {
            std::pair<float, float> lit{kInfinity, -kInfinity};
            for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
                widenByTriangle((*vertices)[static_cast<std::size_t>(indices[i])].position,
                                (*vertices)[static_cast<std::size_t>(indices[i + 1])].position,
                                (*vertices)[static_cast<std::size_t>(indices[i + 2])].position, y0, y1, lit);
            span = {std::max(span.first, lit.first), std::min(span.second, lit.second)};
        }
        if (span.first > span.second) continue;
        const MapBox b{std::max(0, static_cast<int>(std::floor(span.first)) - 1),
                       std::max(0, static_cast<int>(std::floor(y0)) - 1),
                       std::min(size.w, static_cast<int>(std::ceil(span.second)) + 1),
                       std::min(size.h, static_cast<int>(std::ceil(y1)) + 1)};
        if (b.x0 < b.x1 && b.y0 < b.y1) reach.push_back(b);
    }
}

}  // namespace

int LightPass::downscale(const CameraView& view) {
    return std::clamp(static_cast<int>(view.unitPixels / kMapPixelsPerUnit), 1, kMaxDownscale);
}

int LightPass::draw(Graphics& g, const CameraView& view, Color ambient, const std::vector<PointLight*>& lights,
                    const std::vector<LightOccluder*>& occluders) {
    const int down = downscale(view);
    const float k = static_cast<float>(down);
    const PixelSize size{std::max(1, static_cast<int>(std::ceil(view.rect.w / k))),
                         std::max(1, static_cast<int>(std::ceil(view.rect.h / k)))};
    const TargetId map = mapFor(g, size);
    if (!map) return 0;
    shapes_.clear();
    for (const LightOccluder* o : occluders)
        if (o->size.x > 0 && o->size.y > 0) shapes_.push_back(shapeOf(*o));
    const TargetId screen = g.target();
    g.setTarget(map);
    g.clear({ambient.r, ambient.g, ambient.b, 1});
    std::vector<MapBox> reach, lit, dark;
    int drawn = 0;
    for (const PointLight* l : lights) {
        const Vec2 at = l->gameObject().position().xy();
        const Vec2 radius{l->radius, l->radius};
        if (l->radius <= 0 || l->intensity <= 0 || !view.sees(at - radius, at + radius)) continue;
        const bool shadowed = drawLight(g, view, *l, down);
        ++drawn;
        const Vec2 centre = (view.toPixel(at) - Vec2{view.rect.x, view.rect.y}) / k;
        // The texture's smoothing spreads its rim a little further.
        addReach(centre, l->radius * view.unitPixels / k * 1.02f, shadowed ? &vertices_ : nullptr, area_.indices, size, reach);
    }
    g.setTarget(screen);
    g.setClip(view.rect);
    // The map is stretched (smoothly, which costs a software renderer dearly) only where a light
    // reaches; elsewhere it holds the ambient colour alone, and a plain multiply by it is the same.
    // Whole map pixels over the rectangle; the clip trims the rounding at the far edges.
    if (!g.joinsTargetParts()) reach.assign(1, {0, 0, size.w, size.h});
    splitByReach(reach, size, lit, dark);
    auto onScreen = [&view, k](const MapBox& b) {
        return Rect{view.rect.x + static_cast<float>(b.x0) * k, view.rect.y + static_cast<float>(b.y0) * k,
                    static_cast<float>(b.x1 - b.x0) * k, static_cast<float>(b.y1 - b.y0) * k};
    };
    for (const MapBox& b : lit)
        g.drawTarget(map, onScreen(b), {1, 1, 1, 1}, BlendMode::Multiply, PixelRect{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0});
    for (const MapBox& b : dark) g.fillRect(onScreen(b), {ambient.r, ambient.g, ambient.b, 1}, BlendMode::Multiply);
    return drawn;
}

bool LightPass::drawLight(Graphics& g, const CameraView& view, const PointLight& l, int down) {
    const Vec2 at = l.gameObject().position().xy();
    const Vec2 origin{view.rect.x, view.rect.y};
    const float scale = 1.0f / static_cast<float>(down);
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
    return shadowed;
}

}  // namespace tl
