#pragma once
// Scene objects: a named, tagged node with a transform, ordered children and components.
// The world owns root objects; each object owns its children and components.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace tl {

class World;

/// Local transform: position, rotation about z in degrees, scale.
struct Transform {
    Vec3 position;
    float rotation = 0;
    Vec3 scale{1, 1, 1};
};

class GameObject : public Trackable {
public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t);
    /// Layer 0 to 31, for ray cast masks and drawing.
    int layer() const { return layer_; }
    void setLayer(int l);

    bool activeSelf() const { return activeSelf_; }
    /// Active itself and under active parents (and not a template).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool a);
    /// Destroy was asked for; it is gone from look-ups and removed at the end of the frame.
    bool destroying() const { return destroying_; }
    bool isTemplate() const { return template_; }

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject* child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    /// The first child of that name, or nullptr.
    GameObject* findChild(std::string_view name) const;
    /// Path from the root, names joined by '/'.
    std::string path() const;
    /// Moves this object under another parent (nullptr: a scene root), keeping its world place.
    void setParent(GameObject* newParent);

    Transform& transform() { return local_; }
    const Transform& transform() const { return local_; }
    Vec3 position() const;
    void setPosition(Vec3 world);
    float rotation() const;
    void setRotation(float worldDegrees);
    Vec3 lossyScale() const;
    /// World point of a local point.
    Vec2 transformPoint(Vec2 local) const;

    World& world() const { return *world_; }

    template <class T, class... A>
    T& addComponent(A&&... args) {
        auto c = makeComponent<T>(std::forward<A>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    /// Adds a component made elsewhere (the data loader creates them by type name).
    Component& addComponent(std::unique_ptr<Component> c) { return attach(std::move(c)); }

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
        return out;
    }
    /// This object first, then its children depth first; inactive ones only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && !template_) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class SceneIndex;
    GameObject(World& w, std::string name) : name_(std::move(name)), world_(&w) {}
    Component& attach(std::unique_ptr<Component> c);

    std::string name_, tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    bool gone_ = false;      // destroy callbacks done; freed by the world's next sweep
    bool template_ = false;
    bool live_ = false;      // part of the running scene (false while a batch builds it)
    bool keepAlive_ = false;
    bool indexed_ = false;   // in the world's look-up tables, with its components
    std::size_t tagSlot_ = static_cast<std::size_t>(-1);
    std::size_t siblingIndex_ = 0;  // place among its parent's children (or the roots)
    GameObject* parent_ = nullptr;
    World* world_;
    Transform local_;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace tl
