#pragma once
// A call bound in data: an operation by name on a component of a referenced object, with an
// optional argument. Buttons, sliders and animation events hold these.
#include <string>
#include <vector>

#include "platform/core/FieldType.h"
#include "platform/core/Registry.h"

namespace tl {

struct Binding {
    Ref<GameObject> target;
    std::string component;  // registered type name of the component on target
    std::string operation;
    Arg arg;
    bool hasArg = false;    // false: the caller's value is passed (a slider's value), if the operation takes one

    /// Calls the operation; `value` is used when no argument was bound. Logs and returns false if it cannot.
    bool call(const Arg& value = {}) const;
};

/// Calls every binding in order.
void callAll(const std::vector<Binding>& bindings, const Arg& value = {});

namespace detail {
class BindingType final : public FieldType {
public:
    FieldKind kind() const override { return FieldKind::Binding; }
    std::string name() const override { return "binding"; }
    void copy(void* d, const void* s, const RefRemap& remap) const override {
        const auto& src = *static_cast<const Binding*>(s);
        auto& dst = *static_cast<Binding*>(d);
        dst = src;
        if (remap && src.target) dst.target = Ref<GameObject>(remap(src.target.get()));
    }
    bool setRef(void* d, GameObject* o) const override {
        static_cast<Binding*>(d)->target = Ref<GameObject>(o);
        return true;
    }
    GameObject* getRef(const void* s) const override { return static_cast<const Binding*>(s)->target.get(); }
};
template <> struct FieldTypeOf<Binding> { static const FieldType& get() { static BindingType t; return t; } };
}  // namespace detail

}  // namespace tl
