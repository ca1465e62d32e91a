/*
 * Ties a body component to the physics world: enabling adds it, while disabling or destruction
 * removes it if it is still held. The body type is kept as text and parsed on each request.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/detail/PhysicsWorld.h"

namespace tl {

bool parseBodyType(const std::string& name, BodyType& out) {
    if (name == "dynamic") out = BodyType::Dynamic;
    else if (name == "kinematic") out = BodyType::Kinematic;
    else if (name == "static") out = BodyType::Static;
    else return false;
    return true;
}

BodyType Rigidbody::type() const {
    BodyType t = BodyType::Dynamic;
    // An unknown name leaves t untouched, so the Dynamic set above is the fallback.
    parseBodyType(bodyType, t);
    return t;
}

Rigidbody::~Rigidbody() {
    if (physics_) physics_->remove(*this);
}

void Rigidbody::describe(TypeBuilder<Rigidbody>& t) {
    t.field("bodyType", &Rigidbody::bodyType);
    t.field("freezeRotation", &Rigidbody::freezeRotation);
}

void Rigidbody::onEnable() { world().system<PhysicsSystem>().impl().add(*this); }

void Rigidbody::onDisable() {
    if (physics_) physics_->remove(*this);
}

}  // namespace tl
