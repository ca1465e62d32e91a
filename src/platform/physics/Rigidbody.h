#pragma once
// A 2D body for the colliders of its object and its children. Top-down: no gravity.
//
// The transform stays the authority: code moves the object by setting its transform, and the
// physics step carries that move out. A dynamic body is swept there and stopped by non-trigger
// colliders on the way (walls), then its solved place is written back to the transform. A
// kinematic body goes exactly where its transform says and pushes dynamic bodies aside. A static
// body is placed where its transform says. Nothing coasts: a body moves only as far as code
// moved it (or a kinematic body pushed it). Only colliders on dynamic or kinematic bodies start
// contacts; colliders without any enabled Rigidbody are static.
//
// The body exists while the component is enabled on an active object; it starts where the
// object stands at the first physics step or query after that, so a new object can be placed
// in the same frame without being swept there.
#include <cstdint>
#include <string>

#include "platform/core/GameObject.h"

namespace tl {

namespace detail {
class PhysicsWorld;
}

enum class BodyType { Dynamic, Kinematic, Static };

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    /// "dynamic", "kinematic" or "static"; anything else is reported and taken as "dynamic".
    std::string bodyType = "dynamic";
    /// Contacts never turn the body; code may still set its rotation.
    bool freezeRotation = false;

    /// bodyType read as a BodyType (Dynamic when it names none).
    BodyType type() const;

    static void describe(TypeBuilder<Rigidbody>& t);

    void onEnable() override;
    void onDisable() override;

private:
    friend class detail::PhysicsWorld;
    detail::PhysicsWorld* physics_ = nullptr;  // set while the physics system holds this body
    std::uint32_t slot_ = 0;
};

/// Reads a body type name; false when it names none.
bool parseBodyType(const std::string& name, BodyType& out);

}  // namespace tl
