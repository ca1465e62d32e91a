#include "level/Reach.h"

#include <algorithm>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"

namespace tl {

namespace {

// Besides its middle, the hand may go to either side of a thing by this much: a door shuts a
// whole mouth, so it stands across all three ways, while a thing half hidden behind a corner is
// still reached.
constexpr float kSideReach = 0.35f;

bool partOf(const GameObject& o, const GameObject& whole) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p == &whole) return true;
    return false;
}

bool aDoor(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p->tag() == "Door") return true;
    return false;
}

// True when no shut door stands on the way from `from` to `to` before `thing` itself.
bool clearLine(PhysicsSystem& physics, Vec2 from, Vec2 to, const GameObject& thing) {
    const Vec2 way = to - from;
    if (way.length() < 1e-4f) return true;
    const std::vector<RaycastHit> hits = physics.raycastAll(from, way, way.length());
    for (const RaycastHit& hit : hits) {
        const GameObject& o = hit.collider->gameObject();
        if (partOf(o, thing)) return true;
        if (!hit.collider->isTrigger && aDoor(o)) return false;
    }
    return true;
}

}  // namespace

bool withinReach(const GameObject& player, const GameObject& thing, float distance) {
    const Vec2 from = player.position().xy(), to = thing.position().xy();
    const Vec2 way = to - from;
    if (way.length() > distance) return false;
    auto& physics = thing.world().system<PhysicsSystem>();
    const Vec2 across = Vec2{-way.y, way.x}.normalized() * kSideReach;
    for (const Vec2 aim : {to, to + across, to - across})
        if (clearLine(physics, from, aim, thing)) return true;
    return false;
}

}  // namespace tl
