/*
 * Draws trails as ribbons of triangles and particles as square sprites. A trail's recorded points,
 * and the object's present position while it is emitting, become nodes; each node gives two
 * vertices, and neighbouring nodes are joined by two triangles. Particles go one by one through
 * the sprite drawing of the world pass.
 */
#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/BuiltinTextures.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/WorldPass.h"

namespace tl {

namespace {

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

void drawTrail(Graphics& g, const CameraView& view, const TrailRenderer& trail, double now) {
    struct Node {
        Vec2 at;
        float age;  // 0 at the head, 1 at the end of its life
    };
    std::vector<Node> nodes;
    // The floor keeps a trail with time 0 from dividing by zero. With a life of 2, a point born 1
    // second ago has age 0.5.
    const float life = std::max(trail.time, 1e-3f);
    for (const TrailRenderer::Point& p : trail.points())
        nodes.push_back({p.position, std::clamp(static_cast<float>(now - p.born) / life, 0.0f, 1.0f)});
    const Vec2 head = trail.gameObject().position().xy();
    // The last recorded point may lag behind the object by up to minVertexDistance, so the ribbon
    // is extended to where the object is now. A head on top of the last point is left out, as it
    // would give a segment without a direction.
    if (trail.emitting && (nodes.empty() || (head - nodes.back().at).length() > 1e-4f)) nodes.push_back({head, 0});
    if (nodes.size() < 2) return;

    const float halfWidth = trail.width * trail.widthMultiplier * view.unitPixels / 2;
    std::vector<Vertex> v;
    std::vector<int> idx;
    v.reserve(nodes.size() * 2);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // The side direction follows the ribbon through this node, in screen pixels.
        const Vec2 prev = view.toPixel(nodes[i == 0 ? 0 : i - 1].at);
        const Vec2 next = view.toPixel(nodes[std::min(i + 1, nodes.size() - 1)].at);
        const Vec2 along = (next - prev).normalized();
        const Vec2 side = Vec2{-along.y, along.x} * halfWidth;
        const Vec2 at = view.toPixel(nodes[i].at);
        const Color c = mix(trail.color, trail.endColor, nodes[i].age);
        v.push_back({at + side, c, {}});
        v.push_back({at - side, c, {}});
        if (i + 1 < nodes.size()) {
            const int k = static_cast<int>(2 * i);
            // Node i owns vertices 2i and 2i + 1. The first segment gives triangles 0, 1, 2 and 1,
            // 3, 2, which share the edge from 1 to 2.
            idx.insert(idx.end(), {k, k + 1, k + 2, k + 1, k + 3, k + 2});
        }
    }
    g.drawTriangles(nullptr, v, idx, BlendMode::Alpha);
}

int drawParticles(Graphics& g, const CameraView& view, const ParticleEmitter& e) {
    int drawn = 0;
    const Sprite dot{"particle", dotTexture(), {0, 0, dotTexture()->width(), dotTexture()->height()}, {0.5f, 0.5f}, 16};
    const Sprite& s = e.sprite ? *e.sprite : dot;
    for (const ParticleEmitter::Particle& p : e.particles()) {
        const float size = e.sizeOf(p);
        // The box reaches a full size each way from the position, so a sprite whose pivot lies
        // inside it is covered.
        if (size <= 0 || !view.sees(p.position - Vec2{size, size}, p.position + Vec2{size, size})) continue;
        drawSpriteAt(g, view, s, p.position, {size, size}, 0, e.colorOf(p), false, false);
        ++drawn;
    }
    return drawn;
}

}  // namespace tl
