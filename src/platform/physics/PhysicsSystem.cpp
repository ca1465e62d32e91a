/*
 * The physics entry point for the rest of the game, passing work on to a PhysicsWorld it owns.
 * Steps and debug views go straight to that world or its helpers, while ray casts and point tests
 * each use a short-lived PhysicsQueries over it. Rays kept for the debug view last until endFrame
 * clears them.
 */
#include "platform/physics/PhysicsSystem.h"

#include "platform/core/GameObject.h"
#include "platform/physics/detail/DebugViewBuilder.h"
#include "platform/physics/detail/PhysicsQueries.h"
#include "platform/physics/detail/PhysicsWorld.h"
#include "platform/physics/detail/WorldShapes.h"

namespace tl {

PhysicsSystem::PhysicsSystem(World&) : impl_(std::make_unique<detail::PhysicsWorld>()) {}

// Defined here because unique_ptr needs the complete PhysicsWorld type to delete it.
PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::physics(World&, float dt) { impl_->step(dt); }

void PhysicsSystem::endFrame(World&) { impl_->rays().clear(); }

RaycastHit PhysicsSystem::raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    // The last argument asks for all hits or not; with none, a default RaycastHit is returned.
    auto hits = detail::PhysicsQueries(*impl_).raycast(origin, direction, distance, layerMask, false);
    return hits.empty() ? RaycastHit{} : hits.front();
}

std::vector<RaycastHit> PhysicsSystem::raycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    return detail::PhysicsQueries(*impl_).raycast(origin, direction, distance, layerMask, true);
}

std::vector<Collider*> PhysicsSystem::overlapPoint(Vec2 point, int layerMask) {
    return detail::PhysicsQueries(*impl_).overlapPoint(point, layerMask);
}

bool PhysicsSystem::tapAt(Vec2 worldPoint) {
    const std::vector<Collider*> under = overlapPoint(worldPoint, kAllLayers);
    if (under.empty()) return false;
    // Only the first collider's object hears the tap; others under the point do not.
    GameObject& o = under.front()->gameObject();
    // Index loop: a tap handler may add components.
    for (std::size_t i = 0; i < o.components().size(); ++i) o.components()[i]->onTap();
    // True means a collider was under the point, even if no component reacted to the tap.
    return true;
}

std::uint64_t PhysicsSystem::staticSolidsRevision() {
    // Flushed before reading, as in staticSolids, so that the number and the shapes both come from
    // a flushed world.
    impl_->flush();
    return impl_->solidsRevision();
}

std::vector<WorldShape> PhysicsSystem::staticSolids() {
    impl_->flush();
    return detail::staticSolidsOf(*impl_);
}

PhysicsDebugView PhysicsSystem::debugView() const { return detail::buildDebugView(*impl_); }

}  // namespace tl
