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
// Both, blocking and contacts, happen only between colliders whose collision layers meet
// (CollisionLayers.h); the rest pass through each other unheard.
//
// Changes by code (moving the object, editing a field below) are picked up before the next
// physics step for colliders on a body and for static ones near a moving body; a static
// collider far from every moving body is rechecked at least every 8 frames. Give anything that
// code moves all the time a Rigidbody ("kinematic" to move it by hand).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/physics/CollisionLayers.h"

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
    /// The collision layer it is on, by name (CollisionLayers.h).
    std::string collisionLayer = CollisionLayers::kDefault;
    /// The layers it meets, by name; empty: its layer's row of the table.
    std::vector<std::string> collisionMask;

    ColliderKind kind() const { return kind_; }
    /// "BoxCollider", "CircleCollider" or "PolygonCollider", for messages.
    const char* typeName() const;
    /// A name in collisionLayer or collisionMask that is no layer: the field
    /// ("CircleCollider.collisionMask[1]") and what is wrong.
    struct LayerProblem {
        std::string field, message;
    };
    /// The layer bits the fields name in the current table. A name that is no layer is left out
    /// (an unknown collisionLayer reads as "default") and described in problems, one per name.
    CollisionFilter filter(std::vector<LayerProblem>* problems = nullptr) const;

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
