#pragma once
// Base of the 2D colliders. A collider's shape follows its object's world transform (scale
// included); it rides on the nearest enabled Rigidbody of its object or its parents, or is
// static when there is none. The component's enabled flag is the collider's enabled flag.
//
// Contacts: while two colliders overlap, at least one of them is a trigger and at least one
// rides on a dynamic or kinematic Rigidbody, every component on both objects (disabled ones
// too) hears onTriggerEnter once, onTriggerStay on each physics step of the overlap (the first
// included) and onTriggerExit once. Disabling a collider, deactivating or destroying its object
// ends its contacts the same way. Non-trigger colliders block dynamic bodies and report nothing.
//
// Changes by code (moving the object, editing a field below) are picked up before the next
// physics step for colliders on a body and for static ones near a moving body; a static
// collider far from every moving body is rechecked at least every 8 frames. Give anything that
// code moves all the time a Rigidbody ("kinematic" to move it by hand).
#include <cstdint>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace tl {

class PhysicsSystem;
namespace detail {
class PhysicsWorld;
}

/// The exact kind of a collider, for code that tests what it touched.
enum class ColliderKind { Box, Circle, Polygon };

class Collider : public Component {
public:
    ~Collider() override;

    /// Shift of the shape in the object's local space (scaled and rotated with it).
    Vec2 offset;
    /// A trigger reports contacts and blocks nothing.
    bool isTrigger = false;

    ColliderKind kind() const { return kind_; }

    static void describe(TypeBuilder<Collider>& t);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    explicit Collider(ColliderKind kind);

private:
    friend class detail::PhysicsWorld;
    ColliderKind kind_;
    std::uint64_t serial_;                 // creation order: later ones win ties for taps
    detail::PhysicsWorld* physics_ = nullptr;  // set while the physics system holds this collider
    std::uint32_t slot_ = 0;
};

}  // namespace tl
