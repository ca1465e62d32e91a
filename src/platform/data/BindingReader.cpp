/*
 * Turns a JSON object into a Binding in stages: shape and keys first, then the component type and
 * operation against the Registry, then the argument, and last the target object through
 * FieldLinks. The first problem goes to the report callback under the caller's label and ends the
 * read with false, so one binding gives at most one error. The output is reset only once type and
 * operation are known, and its target is set last, after the object is found to carry the
 * component.
 */
#include "platform/data/BindingReader.h"

#include <cstdint>

#include "platform/core/GameObject.h"

namespace tl {

namespace {

// A whole number outside 32 bits gives no Arg instead of a wrapped one: 3000000000 is refused,
// while 2.5 is not an integer and goes on to floatOf.
std::optional<Arg> argOf(const Json& v) {
    if (v.is_boolean()) return Arg{v.get<bool>()};
    if (v.is_string()) return Arg{v.get<std::string>()};
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i < INT32_MIN || i > INT32_MAX) return std::nullopt;
        return Arg{static_cast<int>(i)};
    }
    if (auto f = floatOf(v)) return Arg{*f};
    return std::nullopt;
}

// Walks up through the base types, so inherited operations are suggested too, the type's own
// first.
std::vector<std::string> operationNames(const TypeInfo& info) {
    std::vector<std::string> out;
    for (const TypeInfo* t = &info; t; t = t->baseInfo())
        for (auto& o : t->operations) out.push_back(o.name);
    return out;
}

// Compares exact type names, so a component of a derived type does not satisfy a binding that
// names its base.
bool hasComponentNamed(const GameObject& o, const std::string& type) {
    for (auto& c : o.components())
        if (const TypeInfo* t = c->type(); t && t->name == type) return true;
    return false;
}

}  // namespace

std::string bindingShape() {
    return "{\"target\": object path, \"component\": type, \"operation\": name, \"arg\": value (optional)}";
}

bool readBinding(Binding& out, const Json& v, FieldLinks& links, const std::string& label, const FieldReport& report) {
    auto fail = [&](const std::string& message) {
        report(label, message);
        return false;
    };
    if (!v.is_object()) return fail("expected " + bindingShape() + ", got " + describeJson(v));
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it.key() != "target" && it.key() != "component" && it.key() != "operation" && it.key() != "arg")
            return fail("unknown key \"" + it.key() + "\"; expected target, component, operation or arg");
    for (const char* key : {"target", "component", "operation"})
        if (!v.contains(key) || !v[key].is_string() || v[key].get<std::string>().empty())
            return fail(std::string("needs \"") + key + "\" as a string; expected " + bindingShape());

    const std::string component = v["component"].get<std::string>();
    const std::string operation = v["operation"].get<std::string>();
    const TypeInfo* info = Registry::instance().find(component);
    if (!info) return fail("unknown component type \"" + component + "\"; " + suggest(component, Registry::instance().names()));
    const OperationInfo* op = info->operation(operation);
    if (!op) return fail(component + " has no operation \"" + operation + "\"; " + suggest(operation, operationNames(*info)));

    out = Binding{};
    out.component = component;
    out.operation = operation;
    // The argument may be left out even for an operation that takes one; out then keeps what
    // Binding{} gave it.
    if (v.contains("arg")) {
        const std::string call = component + "." + operation;
        if (op->arg == ArgKind::None) return fail(call + " takes no argument");
        auto given = argOf(v["arg"]);
        auto fitted = given ? convertArg(*given, op->arg) : std::nullopt;
        if (!fitted) return fail(call + " takes " + argKindName(op->arg) + ", got " + describeJson(v["arg"]));
        out.arg = *fitted;
        out.hasArg = true;
    }

    std::string error;
    const std::string path = v["target"].get<std::string>();
    GameObject* target = links.object(path, error);
    if (!target) return fail(error);
    if (!hasComponentNamed(*target, component)) return fail("\"" + path + "\" has no " + component + " component");
    out.target = Ref<GameObject>(target);
    return true;
}

}  // namespace tl
