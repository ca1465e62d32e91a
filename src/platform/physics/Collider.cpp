/*
 * Connects a collider component to the physics world and turns its layer names into filter bits.
 * Enabling adds it to the PhysicsWorld, disabling removes it, and destruction is reported
 * separately; physics_ is non-null only while that world holds the collider. The filter is worked
 * out from the current CollisionLayers table on each call, so it is not stored here.
 */
#include "platform/physics/Collider.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/detail/PhysicsWorld.h"

namespace tl {

namespace {
std::uint64_t lastSerial = 0;  // main thread only, like every component callback
}

Collider::Collider(ColliderKind kind) : kind_(kind), serial_(++lastSerial) {}

Collider::~Collider() {
    // Last chance to unhook: if the world still holds this collider, it would otherwise keep a
    // dangling pointer.
    if (physics_) physics_->drop(*this);
}

void Collider::describe(TypeBuilder<Collider>& t) {
    t.field("offset", &Collider::offset);
    t.field("isTrigger", &Collider::isTrigger);
    t.field("collisionLayer", &Collider::collisionLayer);
    t.field("collisionMask", &Collider::collisionMask);
}

const char* Collider::typeName() const {
    switch (kind_) {
        case ColliderKind::Box: return "BoxCollider";
        case ColliderKind::Circle: return "CircleCollider";
        case ColliderKind::Polygon: return "PolygonCollider";
    }
    // Reached only by a kind_ outside the enum's named values.
    return "Collider";
}

CollisionFilter Collider::filter(std::vector<LayerProblem>* problems) const {
    const CollisionLayers& table = CollisionLayers::instance();
    auto unknown = [&](std::string field, const std::string& name) {
        if (problems)
            problems->push_back({std::string(typeName()) + "." + std::move(field),
                                 "\"" + name + "\" is no collision layer; expected one of " + table.list()});
    };
    int layer = table.find(collisionLayer);
    if (layer < 0) {
        unknown("collisionLayer", collisionLayer);
        // Always finds a layer, since both reset and define keep "default" in the table; bitOf
        // must not be given -1.
        layer = table.find(CollisionLayers::kDefault);
    }
    CollisionFilter f;
    f.category = CollisionLayers::bitOf(layer);
    if (collisionMask.empty()) {
        f.mask = table.maskOf(layer);
        return f;
    }
    // The struct starts with every bit set, so it is cleared before bits are added. If "a" is
    // layer 2, the mask {"a", "x"} with "x" unknown gives 4 and one problem at index 1; a list of
    // only unknown names gives 0, which meets nothing.
    f.mask = 0;
    for (std::size_t i = 0; i < collisionMask.size(); ++i)
        if (const int other = table.find(collisionMask[i]); other >= 0)
            f.mask = static_cast<std::uint16_t>(f.mask | CollisionLayers::bitOf(other));
        else
            unknown("collisionMask[" + std::to_string(i) + "]", collisionMask[i]);
    return f;
}

void Collider::onEnable() { world().system<PhysicsSystem>().impl().add(*this); }

void Collider::onDisable() {
    if (physics_) physics_->remove(*this);
}

void Collider::onDestroy() {
    // Does not go through physics_, so a collider already disabled is reported too; without a
    // physics system there is nobody to tell.
    if (PhysicsSystem* p = world().findSystem<PhysicsSystem>()) p->impl().destroyed(*this);
}

}  // namespace tl
