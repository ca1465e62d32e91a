#pragma once
// The Box2D world behind PhysicsSystem: the colliders and bodies it holds, their fixtures, the
// physics phase (sync, step, write back, contacts). Private to the module.
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "platform/physics/PhysicsDebugView.h"
#include "platform/physics/detail/ChangeWatch.h"
#include "platform/physics/detail/ContactTracker.h"
#include "platform/physics/detail/Slots.h"

namespace tl::detail {

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Called from the components' callbacks.
    /// An enabled collider on an active object: its fixtures are built at the next flush.
    void add(Collider& c);
    /// The collider was disabled or its object deactivated: its fixtures go at once and its
    /// contacts end; the exits are handed out in the physics phase, or at once when the object
    /// is being freed.
    void remove(Collider& c);
    /// The collider is being freed: exits still queued for it are handed out now.
    void destroyed(Collider& c);
    /// The collider's memory goes without callbacks (world teardown).
    void drop(Collider& c);
    void add(Rigidbody& rb);
    /// The body goes at once; its colliders are rebuilt static or on a parent's body.
    void remove(Rigidbody& rb);

    /// The physics phase; with dt 0 it only keeps the fixtures up to date.
    void step(float dt);
    /// Builds the bodies and fixtures queued since the last flush; queries call it first.
    void flush();

    b2World& box2d() { return world_; }
    const b2World& box2d() const { return world_; }
    /// The body that static colliders without a Rigidbody ride on.
    const b2Body* ground() const { return ground_; }
    const std::vector<ColliderSlot>& colliders() const { return colliders_; }
    const ContactTracker& contacts() const { return tracker_; }
    /// The collider of a fixture this world made.
    Collider& colliderOf(const b2Fixture& f) const;
    BodyType bodyTypeOf(const ColliderSlot& s) const;
    /// The slot of a collider this world holds.
    const ColliderSlot& slotOf(const Collider& c) const { return colliders_[c.slot_]; }
    /// Creation order of colliders: a later one has a larger serial.
    static std::uint64_t serialOf(const Collider& c) { return c.serial_; }

    /// Counts every static solid built, freed or moved (see PhysicsSystem::staticSolidsRevision).
    std::uint64_t solidsRevision() const { return solidsRevision_; }

    /// Rays cast this frame, for the debug view; cleared at the end of the frame.
    std::vector<DebugRay>& rays() { return rays_; }
    const std::vector<DebugRay>& rays() const { return rays_; }

private:
    void markDirty(std::uint32_t slot);
    void markBodyDirty(std::uint32_t slot);
    void buildBody(std::uint32_t slot);
    void buildFixtures(std::uint32_t slot);
    void destroyFixtures(ColliderSlot& s);
    void releaseRiders(std::uint32_t bodySlot);
    void detachCollider(Collider& c);
    /// Queues rebuilds for colliders that code changed; drops those of destroyed objects.
    void scanChanges(bool dropDestroying);
    void dropDestroyed();
    void simulate(float dt);
    void writeBack();
    void scanOverlaps();
    void scanKinematic(const BodySlot& k);
    /// Keeps a body's object at a finite place inside the world's bounds and at a finite angle:
    /// otherwise logs, puts it at standing and back to the body's angle, and returns false.
    /// outcome ends the error, before the place ("it stays at ").
    bool keepInside(BodySlot& b, b2Vec2 standing, const char* outcome);

    b2World world_;
    b2Body* ground_;  // static colliders without a Rigidbody ride on it, in world coordinates
    std::vector<ColliderSlot> colliders_;
    std::vector<std::uint32_t> freeColliders_, dirtyColliders_;
    std::vector<BodySlot> bodies_;
    std::vector<std::uint32_t> freeBodies_, dirtyBodies_;
    ContactTracker tracker_;
    ChangeWatch watch_;
    std::vector<DebugRay> rays_;
    std::uint64_t solidsRevision_ = 0;
};

}  // namespace tl::detail
