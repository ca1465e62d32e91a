/*
 * Passes a component's requests on to its object and world: enabling reaches the world's live set,
 * delayed calls and sequences its scheduler. The time helpers get there through object_, so the
 * component must already sit on an object.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace tl {

World& Component::world() const { return object_->world(); }
Transform& Component::transform() const { return object_->transform(); }

void Component::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    if (object_) world().touch();
    // setLive is called only for an awoken component on an active object; for others the stored
    // flag is all that changes besides touch().
    if (object_ && object_->activeInHierarchy() && awoken_) world().setLive(*this, e);
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

// typeid of *this gives the most derived class, so a call through a base reference still finds the
// registered type.
const TypeInfo* Component::type() const { return Registry::instance().find(std::type_index(typeid(*this))); }

void Component::invoke(std::string_view op, float delay) { world().scheduler().invoke(*this, op, delay); }

void Component::invokeRepeating(std::string_view op, float delay, float period) {
    world().scheduler().invoke(*this, op, delay, period);
}

void Component::cancelInvoke(std::string_view op) { world().scheduler().cancelInvoke(*this, op); }

bool Component::isInvoking(std::string_view op) const { return world().scheduler().isInvoking(*this, op); }

void Component::startSequence(Sequence s) {
    if (!object_ || !object_->activeInHierarchy()) {
        logWarning("a timed sequence cannot start on the inactive object \"" + (object_ ? object_->path() : "") + "\"");
        return;
    }
    world().scheduler().start(*this, std::move(s));
}

void Component::startSequence(std::string_view op, const Arg& arg) {
    const TypeInfo* info = type();
    const OperationInfo* o = info ? info->operation(op) : nullptr;
    // An unknown name or unregistered type passes this check and goes on to Registry::call.
    if (o && !o->sequence) {
        logError(info->name + "." + std::string(op) + " is not a timed sequence");
        return;
    }
    Registry::call(*this, op, arg);
}

void Component::stopSequences() { world().scheduler().stopSequences(*this); }

}  // namespace tl
