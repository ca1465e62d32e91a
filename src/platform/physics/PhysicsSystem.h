#pragma once
// The 2D physics of a world: World::system<PhysicsSystem>(), created by the first collider or
// body that becomes enabled. One unit is one tile; y points up.
//
// Each frame, in the world's physics phase: transforms moved by code go to the bodies, the
// world steps, dynamic bodies write their solved places back, then contacts are handed out
// (ends, then begins, then stays, each pair in creation order). Callbacks may create, disable,
// deactivate or destroy anything. Ends caused by disabling or deactivating go out in the next
// physics phase, or in the same one when a callback caused them. An object destroyed before
// the phase ends its contacts in it; one destroyed later (in a callback, a late step, while
// paused) hands out its ends as it is freed at the end of the frame, so the other side never
// keeps a contact with something gone.
// While the frame time is 0 (time scale 0) nothing steps and no other contact callback runs.
// Queries and taps work at any time: colliders enabled, disabled or created since the last
// step count at once, moves as of the last physics phase; objects being destroyed are skipped.
// Places must be finite and inside the world's bounds (WorldBounds.h): a body moved beyond
// them stays where it was and one created there starts at the nearest point inside, a static
// collider there is left out, a ray from there hits nothing; each with an error saying what was
// refused and where (the object's path, the place).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/System.h"
#include "platform/physics/PhysicsDebugView.h"
#include "platform/physics/RaycastHit.h"

namespace tl {

class Collider;
class Rigidbody;
namespace detail {
class PhysicsWorld;
}

/// A convex piece of a collider in world space: a circle, or a counter-clockwise polygon.
struct WorldShape {
    bool circle = false;
    Vec2 center;                // circles
    float radius = 0;           // circles
    std::vector<Vec2> polygon;  // polygons
};

class PhysicsSystem : public System {
public:
    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;

    /// The physics phase: sync, step, write back, hand out contacts. No step while dt is 0.
    void physics(World& world, float dt) override;
    /// Forgets the rays of the frame that ends.
    void endFrame(World& world) override;

    /// The nearest collider on a layer of layerMask (bit n = layer n) that the ray from origin
    /// along direction meets within distance; triggers count. A collider that contains the
    /// origin is not hit. direction need not be unit length but must not be zero.
    RaycastHit raycast(Vec2 origin, Vec2 direction, float distance, int layerMask = kAllLayers);
    /// Every collider the ray meets (once each, its nearest hit), nearest first.
    std::vector<RaycastHit> raycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask = kAllLayers);
    /// The enabled colliders on layerMask that contain point, topmost first (smallest z of the
    /// object, then the most recently created). Valid until the end of the frame.
    std::vector<Collider*> overlapPoint(Vec2 point, int layerMask = kAllLayers);
    /// A tap at a world point: every component on the object of the topmost collider there hears
    /// onTap(), also while the time scale is 0. Returns whether a collider took the tap.
    bool tapAt(Vec2 worldPoint);

    /// Counts changes to the static solids: non-trigger colliders with no moving body (none, or a
    /// static one). Each one built, freed or moved adds to it. Builds what was queued first, so a
    /// collider enabled, disabled, created or destroyed counts at once; one moved by code counts
    /// once a physics phase has noticed the move (see Collider.h).
    std::uint64_t staticSolidsRevision();
    /// The static solids' pieces: what stands in a walker's way and never moves by itself.
    std::vector<WorldShape> staticSolids();

    /// World-space shapes, reported contacts and this frame's rays, for a debug overlay.
    PhysicsDebugView debugView() const;

private:
    friend class Collider;
    friend class Rigidbody;
    detail::PhysicsWorld& impl() { return *impl_; }
    std::unique_ptr<detail::PhysicsWorld> impl_;
};

}  // namespace tl
