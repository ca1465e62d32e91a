#pragma once
// Base of every component. The world calls the virtuals below; each says when.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>

#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/time/Sequence.h"

namespace tl {

class GameObject;
class World;
class Collider;
struct Transform;

class Component : public Trackable {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *object_; }
    World& world() const;
    Transform& transform() const;

    /// A disabled component gets no per-frame steps; it still hears contacts and taps.
    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    /// Enabled, on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    /// The registered type of this component (nullptr for an unregistered one).
    const TypeInfo* type() const;

    // Callbacks, in the order they first run.
    /// Once, when the object is first active (after every field of a loaded scene is set).
    virtual void awake() {}
    /// Each time the component becomes enabled on an active object, and the reverse.
    virtual void onEnable() {}
    virtual void onDisable() {}
    /// Once, at the start of the frame before the component's first per-frame step.
    virtual void start() {}
    /// Every frame while enabled and active.
    virtual void update() {}
    /// Instead of update(), for a component whose stepsWhenDrawn() holds: just before a frame is
    /// drawn, and never in frames that draw nothing (headless runs).
    virtual void beforeDraw() {}
    /// Read when the component goes live, and again by refreshSteps().
    virtual bool stepsWhenDrawn() const { return false; }
    /// Trigger contacts with another collider, delivered after the physics step, even when disabled.
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    /// The player tapped a collider on this object.
    virtual void onTap() {}
    /// Once, when the object or component is destroyed, if it was ever awake.
    virtual void onDestroy() {}

    // Time helpers: delayed calls by operation name, counting scaled game time; they keep
    // running while the object is inactive and end when it is destroyed.
    void invoke(std::string_view op, float delay);
    void invokeRepeating(std::string_view op, float delay, float period);
    void cancelInvoke(std::string_view op = {});
    bool isInvoking(std::string_view op) const;

    /// Starts a timed sequence; it runs at once up to its first wait.
    void startSequence(Sequence s);
    /// Starts a sequence operation by name (with its argument, if it takes one).
    void startSequence(std::string_view op, const Arg& arg = {});
    /// Stops every sequence this component started.
    void stopSequences();

protected:
    /// Moves a live component to the frame list that stepsWhenDrawn() now asks for.
    void refreshSteps();

private:
    template <class T, class... A>
    friend std::unique_ptr<T> makeComponent(A&&... args);
    friend class World;
    friend class GameObject;
    friend class SceneIndex;
    GameObject* object_ = nullptr;
    bool stepsEachFrame_ = true;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool active_ = false;      // enabled on an active object, as its callbacks last heard
    bool destroying_ = false;
    // Where the world's frame lists hold this component, so that leaving one costs no search.
    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
    std::size_t updateSlot_ = kNoSlot, lateSlot_ = kNoSlot, startSlot_ = kNoSlot, drawSlot_ = kNoSlot;
    // Where the world's index of its type holds it, and which list of that index is its type's.
    std::size_t indexSlot_ = kNoSlot;
    std::uint32_t bucket_ = static_cast<std::uint32_t>(-1);
};

template <class T, class... A>
std::unique_ptr<T> makeComponent(A&&... args) {
    // &T::update names Component::update until T, or a base between, declares its own.
    constexpr bool ownUpdate = !std::is_same_v<decltype(&T::update), decltype(&Component::update)>;
    constexpr bool ownDraw = !std::is_same_v<decltype(&T::beforeDraw), decltype(&Component::beforeDraw)>;
    auto made = std::make_unique<T>(std::forward<A>(args)...);
    static_cast<Component&>(*made).stepsEachFrame_ = ownUpdate || ownDraw;
    return made;
}

/// Mixin for components that step after physics (the camera follows the moved player).
class LateUpdate {
public:
    virtual ~LateUpdate() = default;
    virtual void lateUpdate() = 0;
};

}  // namespace tl
