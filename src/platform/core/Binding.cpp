/*
 * Resolves a data-bound call when it is made: looks the component up by type name on the target,
 * then hands the operation to Registry.
 */
#include "platform/core/Binding.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace tl {

bool Binding::call(const Arg& value) const {
    if (!target) {
        logError("a bound call of " + component + "." + operation + " has no target object");
        return false;
    }
    for (auto& c : target->components()) {
        const TypeInfo* t = c->type();
        // The first component of that type takes the call, and its result is returned as is.
        if (t && t->name == component) return Registry::call(*c, operation, hasArg ? arg : value);
    }
    logError("\"" + target->path() + "\" has no " + component + " for the bound call of " + operation);
    return false;
}

void callAll(const std::vector<Binding>& bindings, const Arg& value) {
    for (const Binding& b : bindings) b.call(value);
}

}  // namespace tl
