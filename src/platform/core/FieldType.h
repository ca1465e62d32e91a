#pragma once
// Type-erased descriptions of the values a component field can hold, so that data loading,
// template copies and the scripted runner can read and write fields by name.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace tl {

class GameObject;
class Component;

/// Maps objects of a template to their copies; anything outside the template maps to itself.
using RefRemap = std::function<GameObject*(GameObject*)>;

/// A reference to a template: copies of it are made at run time, it is never remapped.
struct Template {
    Ref<GameObject> root;
    bool operator==(const Template&) const = default;
};

/// Asset classes name their kind for data files and error messages:
/// template <> struct AssetKind<Sprite> { static constexpr const char* name = "sprite"; };
template <class T>
struct AssetKind;

enum class FieldKind { Bool, Int, Float, String, Vec2, Vec3, Color, Object, Component, Template, Asset, Binding, List };

/// What a field holds and how to handle a value of it through a void pointer.
class FieldType {
public:
    virtual ~FieldType() = default;
    virtual FieldKind kind() const = 0;
    /// Readable name for errors: "int", "list of image", "component Image", "sprite".
    virtual std::string name() const = 0;
    /// Copies src over dst; object and component references go through remap.
    virtual void copy(void* dst, const void* src, const RefRemap& remap) const = 0;

    // Lists.
    virtual const FieldType* element() const { return nullptr; }
    virtual std::size_t size(const void*) const { return 0; }
    virtual void resize(void*, std::size_t) const {}
    virtual void* at(void*, std::size_t) const { return nullptr; }

    // Object, component and template references. setRef fails when the object lacks the component.
    virtual bool setRef(void*, GameObject*) const { return false; }
    virtual GameObject* getRef(const void*) const { return nullptr; }
    /// The component class a Component field needs (nullptr otherwise).
    virtual const std::type_info* target() const { return nullptr; }

    // Assets, shared and immutable.
    virtual const char* assetKind() const { return nullptr; }
    virtual void setAsset(void*, std::shared_ptr<const void>) const {}
    /// The asset a field holds, to compare without touching its shared count.
    virtual const void* assetAt(const void*) const { return nullptr; }
};

template <class T>
const FieldType& fieldType();

namespace detail {

template <class T, FieldKind K>
class PlainType final : public FieldType {
public:
    explicit PlainType(const char* n) : name_(n) {}
    FieldKind kind() const override { return K; }
    std::string name() const override { return name_; }
    void copy(void* d, const void* s, const RefRemap&) const override {
        *static_cast<T*>(d) = *static_cast<const T*>(s);
    }

private:
    const char* name_;
};

GameObject* objectOf(Component* c);
std::size_t componentCount(GameObject* o);
Component* componentAt(GameObject* o, std::size_t i);
std::size_t componentIndex(Component* c);
std::string componentTypeName(const std::type_info& t);

template <class T>
class RefType final : public FieldType {
public:
    static constexpr bool isObject = std::is_same_v<T, GameObject>;
    FieldKind kind() const override { return isObject ? FieldKind::Object : FieldKind::Component; }
    std::string name() const override { return isObject ? "object" : "component " + componentTypeName(typeid(T)); }
    void copy(void* d, const void* s, const RefRemap& remap) const override {
        const auto& src = *static_cast<const Ref<T>*>(s);
        auto& dst = *static_cast<Ref<T>*>(d);
        if (!src || !remap) { dst = src; return; }
        if constexpr (isObject) {
            dst = Ref<T>(remap(src.get()));
        } else {
            // The copy of a component sits at the same place on the copy of its object.
            GameObject* mapped = remap(objectOf(src.get()));
            if (mapped == objectOf(src.get())) dst = src;
            else dst = Ref<T>(dynamic_cast<T*>(componentAt(mapped, componentIndex(src.get()))));
        }
    }
    bool setRef(void* d, GameObject* o) const override {
        auto& dst = *static_cast<Ref<T>*>(d);
        if (!o) { dst = nullptr; return true; }
        if constexpr (isObject) {
            dst = Ref<T>(o);
            return true;
        } else {
            for (std::size_t i = 0, n = componentCount(o); i < n; ++i)
                if (T* c = dynamic_cast<T*>(componentAt(o, i))) {
                    dst = Ref<T>(c);
                    return true;
                }
            dst = nullptr;
            return false;
        }
    }
    GameObject* getRef(const void* s) const override {
        const auto& src = *static_cast<const Ref<T>*>(s);
        if constexpr (isObject) return src.get();
        else return src ? objectOf(src.get()) : nullptr;
    }
    const std::type_info* target() const override { return isObject ? nullptr : &typeid(T); }
};

class TemplateType final : public FieldType {
public:
    FieldKind kind() const override { return FieldKind::Template; }
    std::string name() const override { return "template"; }
    void copy(void* d, const void* s, const RefRemap&) const override {
        *static_cast<Template*>(d) = *static_cast<const Template*>(s);
    }
    bool setRef(void* d, GameObject* o) const override;
    GameObject* getRef(const void* s) const override;
};

template <class T>
class AssetType final : public FieldType {
public:
    using Ptr = std::shared_ptr<const T>;
    FieldKind kind() const override { return FieldKind::Asset; }
    std::string name() const override { return AssetKind<T>::name; }
    void copy(void* d, const void* s, const RefRemap&) const override {
        *static_cast<Ptr*>(d) = *static_cast<const Ptr*>(s);
    }
    const char* assetKind() const override { return AssetKind<T>::name; }
    void setAsset(void* d, std::shared_ptr<const void> a) const override {
        *static_cast<Ptr*>(d) = std::static_pointer_cast<const T>(std::move(a));
    }
    const void* assetAt(const void* d) const override { return static_cast<const Ptr*>(d)->get(); }
};

template <class T>
class ListType final : public FieldType {
public:
    using List = std::vector<T>;
    FieldKind kind() const override { return FieldKind::List; }
    std::string name() const override { return "list of " + fieldType<T>().name(); }
    void copy(void* d, const void* s, const RefRemap& remap) const override {
        const auto& src = *static_cast<const List*>(s);
        auto& dst = *static_cast<List*>(d);
        dst.resize(src.size());
        for (std::size_t i = 0; i < src.size(); ++i) fieldType<T>().copy(&dst[i], &src[i], remap);
    }
    const FieldType* element() const override { return &fieldType<T>(); }
    std::size_t size(const void* l) const override { return static_cast<const List*>(l)->size(); }
    void resize(void* l, std::size_t n) const override { static_cast<List*>(l)->resize(n); }
    void* at(void* l, std::size_t i) const override { return &(*static_cast<List*>(l))[i]; }
};

template <class T>
struct FieldTypeOf;
template <> struct FieldTypeOf<bool> { static const FieldType& get() { static PlainType<bool, FieldKind::Bool> t("bool"); return t; } };
template <> struct FieldTypeOf<int> { static const FieldType& get() { static PlainType<int, FieldKind::Int> t("int"); return t; } };
template <> struct FieldTypeOf<float> { static const FieldType& get() { static PlainType<float, FieldKind::Float> t("float"); return t; } };
template <> struct FieldTypeOf<std::string> { static const FieldType& get() { static PlainType<std::string, FieldKind::String> t("string"); return t; } };
template <> struct FieldTypeOf<Vec2> { static const FieldType& get() { static PlainType<Vec2, FieldKind::Vec2> t("vector2"); return t; } };
template <> struct FieldTypeOf<Vec3> { static const FieldType& get() { static PlainType<Vec3, FieldKind::Vec3> t("vector3"); return t; } };
template <> struct FieldTypeOf<Color> { static const FieldType& get() { static PlainType<Color, FieldKind::Color> t("colour"); return t; } };
template <> struct FieldTypeOf<Template> { static const FieldType& get() { static TemplateType t; return t; } };
template <class T> struct FieldTypeOf<Ref<T>> { static const FieldType& get() { static RefType<T> t; return t; } };
template <class T> struct FieldTypeOf<std::shared_ptr<const T>> { static const FieldType& get() { static AssetType<T> t; return t; } };
template <class T> struct FieldTypeOf<std::vector<T>> { static const FieldType& get() { static ListType<T> t; return t; } };

}  // namespace detail

/// The description of field type T; one shared instance per type.
template <class T>
const FieldType& fieldType() {
    return detail::FieldTypeOf<T>::get();
}

}  // namespace tl
