#pragma once
// The reflection registry: every component type declares its fields and the operations that
// data (buttons, sliders, animation events, delayed calls, the scripted runner) may call by name.
//
//   void PlayerCanvas::describe(TypeBuilder<PlayerCanvas>& t) {
//       t.field("health", &PlayerCanvas::health);
//       t.op("TakeDamage", &PlayerCanvas::TakeDamage);
//       t.op("DamageColor", &PlayerCanvas::DamageColor);   // a timed sequence
//   }
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/core/FieldType.h"
#include "platform/time/Sequence.h"

namespace tl {

class Component;
/// Makes a T for an object. The frame loop steps it only when T has an update() or beforeDraw()
/// of its own, so the many that have neither (renderers, colliders, markers) cost a frame nothing.
template <class T, class... A>
std::unique_ptr<T> makeComponent(A&&... args);

/// The optional argument of an operation bound in data: none, int, float, bool or string.
using Arg = std::variant<std::monostate, int, float, bool, std::string>;
enum class ArgKind { None, Int, Float, Bool, String };
const char* argKindName(ArgKind k);
/// Converts an argument to the kind an operation takes (int <-> float <-> bool); nullopt if it cannot.
std::optional<Arg> convertArg(const Arg& a, ArgKind to);

struct FieldInfo {
    std::string name;
    const FieldType* type;
    std::function<void*(Component&)> address;
    bool looks = false;  // changes only how the object is drawn, never what the game does
};

struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    bool sequence = false;  // returns a timed sequence; calling it by name starts the sequence
    std::function<Sequence(Component&, const Arg&)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type;
    std::optional<std::type_index> base;  // a registered base class whose fields and operations we share
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    /// Looks through this type and then its bases.
    const FieldInfo* field(std::string_view n) const;
    const OperationInfo* operation(std::string_view n) const;
    const TypeInfo* baseInfo() const;
    /// Every field of the type, bases first.
    std::vector<const FieldInfo*> allFields() const;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    /// Declares a field by name; data can set it and template copies copy it.
    template <class V>
    TypeBuilder& field(std::string name, V T::*member) {
        info_.fields.push_back({std::move(name), &fieldType<V>(),
                                [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); }});
        return *this;
    }
    /// Marks the field declared last as one that only changes how the object is drawn, so that
    /// animators that play only such fields may wait for a drawn frame.
    TypeBuilder& looks() {
        info_.fields.back().looks = true;
        return *this;
    }
    /// Shares the fields and operations of a registered base class.
    template <class B>
    TypeBuilder& base() {
        info_.base = std::type_index(typeid(B));
        return *this;
    }
    /// Declares an operation taking no argument or one int, float, bool or string argument.
    /// An operation returning Sequence is a timed sequence, started when called by name.
    template <class R>
    TypeBuilder& op(std::string name, R (T::*fn)()) {
        return add(std::move(name), ArgKind::None, std::is_same_v<R, Sequence>,
                   [fn](Component& c, const Arg&) -> Sequence {
                       if constexpr (std::is_same_v<R, Sequence>) return (static_cast<T&>(c).*fn)();
                       else { (static_cast<T&>(c).*fn)(); return {}; }
                   });
    }
    template <class R, class A>
    TypeBuilder& op(std::string name, R (T::*fn)(A)) {
        using P = std::decay_t<A>;
        return add(std::move(name), kindOf<P>(), std::is_same_v<R, Sequence>,
                   [fn](Component& c, const Arg& a) -> Sequence {
                       if constexpr (std::is_same_v<R, Sequence>) return (static_cast<T&>(c).*fn)(std::get<P>(a));
                       else { (static_cast<T&>(c).*fn)(std::get<P>(a)); return {}; }
                   });
    }

private:
    TypeBuilder& add(std::string name, ArgKind arg, bool sequence, std::function<Sequence(Component&, const Arg&)> f) {
        info_.operations.push_back({std::move(name), arg, sequence, std::move(f)});
        return *this;
    }
    template <class P>
    static constexpr ArgKind kindOf() {
        if constexpr (std::is_same_v<P, int>) return ArgKind::Int;
        else if constexpr (std::is_same_v<P, float>) return ArgKind::Float;
        else if constexpr (std::is_same_v<P, bool>) return ArgKind::Bool;
        else {
            static_assert(std::is_same_v<P, std::string>, "argument must be int, float, bool or std::string");
            return ArgKind::String;
        }
    }
    TypeInfo& info_;
};

/// All component types by name and by C++ type. Registration is idempotent.
class Registry {
public:
    static Registry& instance();

    /// Registers T under its name, calling T::describe when T has one.
    template <class T>
    const TypeInfo& add(std::string name) {
        if (const TypeInfo* known = find(std::type_index(typeid(T)))) return *known;
        auto info = std::make_unique<TypeInfo>(TypeInfo{std::move(name), std::type_index(typeid(T)), {}, {}, {}, {}});
        if constexpr (std::is_default_constructible_v<T>) info->create = [] { return makeComponent<T>(); };
        if constexpr (requires(TypeBuilder<T>& b) { T::describe(b); }) {
            TypeBuilder<T> b(*info);
            T::describe(b);
        }
        return insert(std::move(info));
    }
    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    /// Names of every registered type, sorted; for error messages that list what exists.
    std::vector<std::string> names() const;

    /// Calls an operation by name; a sequence operation is started on the component.
    /// Returns false (and logs why) when the operation is unknown or the argument does not fit.
    static bool call(Component& c, std::string_view op, const Arg& arg = {});

private:
    const TypeInfo& insert(std::unique_ptr<TypeInfo> info);
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::map<std::type_index, const TypeInfo*> byType_;
};

/// Registers a component type under its own C++ name.
#define TL_REGISTER(Type) ::tl::Registry::instance().add<Type>(#Type)

}  // namespace tl
