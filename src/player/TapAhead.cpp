#include "player/TapAhead.h"

#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"

namespace tl {

namespace {
// How far past the surface a ray meets the tap lands, so that it falls inside the collider.
constexpr float kInside = 0.05f;
}  // namespace

void TapAhead::describe(TypeBuilder<TapAhead>& t) {
    t.field("reach", &TapAhead::reach).field("tapLayers", &TapAhead::tapLayers);
    t.op("Interact", &TapAhead::Interact);
}

void TapAhead::update() {
    if (world().system<InputSystem>().actionPressed("Interact")) Interact();
}

bool TapAhead::Interact() {
    auto& physics = world().system<PhysicsSystem>();
    const Vec2 at = gameObject().position().xy();
    // Ahead first, then alternately a step further round to each side, up to straight behind.
    const int rays = static_cast<int>(360.0f / kFanStep);
    for (int i = 0; i < rays; ++i) {
        const float turn = static_cast<float>((i + 1) / 2) * kFanStep * (i % 2 ? 1.0f : -1.0f);
        const Vec2 direction = rotate({1, 0}, gameObject().rotation() + turn);
        for (const RaycastHit& hit : physics.raycastAll(at, direction, reach, tapLayers))
            if (&hit.collider->gameObject() != &gameObject() && !hit.collider->isTrigger)
                return physics.tapAt(hit.point + direction * kInside);
    }
    return false;
}

}  // namespace tl
