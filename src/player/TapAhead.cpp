#include "player/TapAhead.h"

#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"

namespace tl {

void TapAhead::describe(TypeBuilder<TapAhead>& t) {
    t.field("reach", &TapAhead::reach);
    t.op("Interact", &TapAhead::Interact);
}

void TapAhead::update() {
    if (world().system<InputSystem>().actionPressed("Interact")) Interact();
}

bool TapAhead::Interact() {
    auto& physics = world().system<PhysicsSystem>();
    const Vec2 at = gameObject().position().xy();
    // Ahead first, then the seven other ways round, nearest first.
    for (float turn : {0.0f, 45.0f, -45.0f, 90.0f, -90.0f, 135.0f, -135.0f, 180.0f})
        for (float d = 0.5f; d <= reach + 1e-3f; d += 0.25f) {
            const Vec2 point = at + rotate({d, 0}, gameObject().rotation() + turn);
            for (Collider* c : physics.overlapPoint(point))
                if (&c->gameObject() != &gameObject() && !c->isTrigger) return physics.tapAt(point);
        }
    return false;
}

}  // namespace tl
