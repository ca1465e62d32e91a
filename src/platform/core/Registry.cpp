/*
 * Finds component types, fields and operations by name and runs operations on live components. A
 * call goes from the component's TypeInfo to the operation, through convertArg to the kind it
 * takes, and then into the stored wrapper, whose sequence, if it makes one, is started on the
 * component. Look-ups that miss in a type go on to its base. The detail functions at the end give
 * access to objects and components through plain pointers.
 */
#include "platform/core/Registry.h"

#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace tl {

const char* argKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None: return "no argument";
        case ArgKind::Int: return "an int";
        case ArgKind::Float: return "a float";
        case ArgKind::Bool: return "a bool";
        case ArgKind::String: return "a string";
    }
    return "?";
}

std::optional<Arg> convertArg(const Arg& a, ArgKind to) {
    // An operation without an argument accepts whatever data supplies and drops it.
    if (to == ArgKind::None) return Arg{};
    if (to == ArgKind::String) {
        if (std::holds_alternative<std::string>(a)) return a;
        // Numbers are not turned into text, and a string or empty argument meant for a number is
        // refused below in the same way.
        return std::nullopt;
    }
    // A double holds every int and float exactly, so the whole-number test below sees the true
    // value.
    double v;
    if (auto* i = std::get_if<int>(&a)) v = *i;
    else if (auto* f = std::get_if<float>(&a)) v = *f;
    else if (auto* b = std::get_if<bool>(&a)) v = *b ? 1 : 0;
    else return std::nullopt;
    switch (to) {
        case ArgKind::Int:
            if (std::trunc(v) != v) return std::nullopt;  // 0.5 is not an int; say so instead of guessing
            return Arg{static_cast<int>(v)};
        case ArgKind::Float: return Arg{static_cast<float>(v)};
        // Anything but zero counts as true, so 0.5 becomes true.
        case ArgKind::Bool: return Arg{v != 0};
        default: return std::nullopt;
    }
}

// The base is looked up on each request, not stored as a pointer; while it is unregistered the
// type acts as if it had none.
const TypeInfo* TypeInfo::baseInfo() const { return base ? Registry::instance().find(*base) : nullptr; }

const FieldInfo* TypeInfo::field(std::string_view n) const {
    // The type's own fields come first, so a field declared again under the same name hides the
    // base's.
    for (auto& f : fields)
        if (f.name == n) return &f;
    const TypeInfo* b = baseInfo();
    return b ? b->field(n) : nullptr;
}

const OperationInfo* TypeInfo::operation(std::string_view n) const {
    for (auto& o : operations)
        if (o.name == n) return &o;
    const TypeInfo* b = baseInfo();
    return b ? b->operation(n) : nullptr;
}

std::vector<const FieldInfo*> TypeInfo::allFields() const {
    std::vector<const FieldInfo*> out;
    // The recursion puts the topmost base first. A name declared in both base and derived type
    // appears twice.
    if (const TypeInfo* b = baseInfo()) out = b->allFields();
    for (auto& f : fields) out.push_back(&f);
    return out;
}

Registry& Registry::instance() {
    static Registry r;
    return r;
}

const TypeInfo& Registry::insert(std::unique_ptr<TypeInfo> info) {
    const TypeInfo& ref = *info;
    // Done while info still holds the record, since the next line moves it away. byName_ owns it;
    // byType_ only borrows the pointer.
    byType_.emplace(info->type, &ref);
    byName_.emplace(info->name, std::move(info));
    return ref;
}

const TypeInfo* Registry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> Registry::names() const {
    std::vector<std::string> out;
    for (auto& [n, _] : byName_) out.push_back(n);
    return out;
}

bool Registry::call(Component& c, std::string_view op, const Arg& arg) {
    const TypeInfo* info = c.type();
    const std::string where = "\"" + c.gameObject().path() + "\"";
    if (!info) {
        logError("cannot call " + std::string(op) + " on " + where + ": its component type is not registered");
        return false;
    }
    const OperationInfo* o = info->operation(op);
    if (!o) {
        logError(info->name + " on " + where + " has no operation " + std::string(op));
        return false;
    }
    // The wrappers read the argument with std::get, which throws on another alternative, so it
    // must have exactly the declared kind: int 1 for a float operation arrives as 1.0f.
    auto converted = convertArg(arg, o->arg);
    if (!converted) {
        logError(info->name + "." + o->name + " on " + where + " takes " + argKindName(o->arg));
        return false;
    }
    Sequence s = o->call(c, *converted);
    // Other operations hand back an empty Sequence, which is dropped here.
    if (o->sequence) c.startSequence(std::move(s));
    return true;
}

namespace detail {
GameObject* objectOf(Component* c) { return c ? &c->gameObject() : nullptr; }

std::size_t componentCount(GameObject* o) { return o ? o->components().size() : 0; }

Component* componentAt(GameObject* o, std::size_t i) {
    return o && i < o->components().size() ? o->components()[i].get() : nullptr;
}

std::size_t componentIndex(Component* c) {
    auto& list = c->gameObject().components();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == c) return i;
    // The list's size, one past the last index, means not found.
    return list.size();
}

bool TemplateType::setRef(void* d, GameObject* o) const {
    // d must point at a Template, as the cast checks nothing; a null object empties the reference.
    static_cast<Template*>(d)->root = Ref<GameObject>(o);
    return true;
}

GameObject* TemplateType::getRef(const void* s) const { return static_cast<const Template*>(s)->root.get(); }

std::string componentTypeName(const std::type_info& t) {
    const TypeInfo* info = Registry::instance().find(std::type_index(t));
    // Unregistered types fall back to the implementation's own name for them, which may be hard to
    // read.
    return info ? info->name : t.name();
}
}  // namespace detail

}  // namespace tl
