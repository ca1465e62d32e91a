#include "platform/physics/Collider.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/detail/PhysicsWorld.h"

namespace tl {

namespace {
std::uint64_t lastSerial = 0;  // main thread only, like every component callback
}

Collider::Collider(ColliderKind kind) : Component(false), kind_(kind), serial_(++lastSerial) {}

Collider::~Collider() {
    if (physics_) physics_->drop(*this);
}

void Collider::describe(TypeBuilder<Collider>& t) {
    t.field("offset", &Collider::offset);
    t.field("isTrigger", &Collider::isTrigger);
}

void Collider::onEnable() { world().system<PhysicsSystem>().impl().add(*this); }

void Collider::onDisable() {
    if (physics_) physics_->remove(*this);
}

void Collider::onDestroy() {
    if (PhysicsSystem* p = world().findSystem<PhysicsSystem>()) p->impl().destroyed(*this);
}

}  // namespace tl
