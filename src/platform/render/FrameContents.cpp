/*
 * Sorts the scene's enabled components into the lists a frame is drawn from. The pointers are
 * borrowed from the world, so the result must not be used after those components are gone. Order,
 * depth and layer are copied into the draw items, so changing them later does not affect a list
 * already gathered.
 */
#include "platform/render/FrameContents.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/AmbientLight.h"
#include "platform/render/LightOccluder.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/PointLight.h"
#include "platform/render/ScreenEffects.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TileMapRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace tl {

FrameContents FrameContents::gather(World& world) {
    FrameContents f;
    using K = DrawItem::Kind;
    // One walk over the scene for everything, rather than one per component type.
    for (Component* c : world.findObjectsOfType<Component>()) {
        if (!c->enabled()) continue;
        GameObject& o = c->gameObject();
        auto item = [&](K kind, int order, bool emissive) {
            f.items.push_back({c, kind, order, o.position().z, o.layer(), emissive});
        };
        // The first matching branch takes the component, so a class derived from one of these
        // types is handled as that type.
        if (auto* s = dynamic_cast<SpriteRenderer*>(c)) {
            if (s->sprite && s->sprite->texture) item(K::Sprite, s->sortingOrder, s->emissive);
        } else if (auto* t = dynamic_cast<TileMapRenderer*>(c)) {
            item(K::Tiles, t->sortingOrder, false);
        } else if (auto* tr = dynamic_cast<TrailRenderer*>(c)) {
            // A trail goes into two lists: this one holds the trails themselves, the items give
            // their place in the drawing order.
            f.trails.push_back(tr);
            item(K::Trail, tr->sortingOrder, tr->emissive);
        } else if (auto* p = dynamic_cast<ParticleEmitter*>(c)) {
            if (!p->particles().empty()) item(K::Particles, p->sortingOrder, p->emissive);
        } else if (auto* l = dynamic_cast<PointLight*>(c)) {
            f.lights.push_back(l);
        } else if (auto* occluder = dynamic_cast<LightOccluder*>(c)) {
            f.occluders.push_back(occluder);
        } else if (auto* a = dynamic_cast<AmbientLight*>(c)) {
            // The first one in the walk counts and later ones are ignored.
            if (!f.ambient) f.ambient = a;
        } else if (auto* e = dynamic_cast<ScreenEffects*>(c)) {
            if (!f.effects) f.effects = e;
        }
    }
    // With equal order, z 5 is drawn before z 1; order 1 follows order 0 whatever its z. Full ties
    // keep the walk order, so they do not swap places while that order holds.
    std::stable_sort(f.items.begin(), f.items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.order != b.order) return a.order < b.order;
        return a.z > b.z;
    });
    return f;
}

}  // namespace tl
