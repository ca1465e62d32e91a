#pragma once
// The world: the running scene's objects, templates, engine systems, clock, scheduler, random
// generator and scenes, and the frame loop that drives them.
//
// One frame, in this fixed order:
//   1. clock advance      real frame time, clamped, times the time scale
//   2. input              systems read devices; taps and interface events (also while paused)
//   3. first frame        start() of components that have not started yet
//   4. per frame          update() of enabled, started components on active objects
//   5. scheduler          due delayed calls, timers and timed sequences
//   6. physics            systems step physics and navigation, then deliver contacts
//   7. late steps         lateUpdate() of enabled, started LateUpdate components
// A component made after step 3 gets its start, and with it its first steps, next frame.
//   8. render             systems draw; one that draws a frame first runs beforeDraw() of the
//                         components that step only when drawn
//   9. end of frame       deferred destroys, then a pending scene load
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/SceneIndex.h"
#include "platform/core/Scenes.h"
#include "platform/core/System.h"
#include "platform/time/FrameClock.h"
#include "platform/time/Scheduler.h"

namespace tl {

struct WorldOptions {
    std::uint64_t seed = 1;
    bool headless = true;
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    bool headless() const { return options_.headless; }
    /// Live components whose start() is still to run (made during this frame, they start in the
    /// next one).
    bool startsWaiting() const;
    FrameClock& clock() { return clock_; }
    const FrameClock& clock() const { return clock_; }
    Scheduler& scheduler() { return scheduler_; }
    Random& random() { return random_; }
    Scenes& scenes() { return scenes_; }
    /// Frame time of this frame in scaled seconds.
    float deltaTime() const { return clock_.deltaTime(); }

    /// Creates an object (active) under parent, or as a scene root.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    /// Creates the root of a template: never active, never found, only copied.
    GameObject& createTemplate(std::string name);
    /// Copies a template (or any object) to a world position and rotation, as a root or under
    /// parent. References inside the copied tree point at the copy's own objects.
    GameObject& instantiate(const GameObject& original, Vec3 position, float rotation, GameObject* parent = nullptr);

    /// Destroys at the end of this frame, or after delay scaled seconds; gone from look-ups at once.
    void destroy(GameObject& o, float delay = 0);
    void destroy(Component& c);
    /// Keeps a root object and its children alive across scene loads.
    void keepAlive(GameObject& o);

    /// Roots of the running scene, in creation order.
    std::vector<GameObject*> roots() const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    /// The first active object of that name.
    GameObject* find(std::string_view name) const;
    /// Components of type T on active objects not being destroyed, in scene order (depth first,
    /// parents before children, an object's components in their order), as a walk would find them.
    template <class T>
    T* findObjectOfType() const {
        T* found = nullptr;
        eachOfType<T>([&](T* t) {
            if (!found || inSceneOrder(*t, *found)) found = t;
        });
        return found;
    }
    template <class T>
    std::vector<T*> findObjectsOfType() const {
        std::vector<T*> out = objectsOfType<T>();
        std::sort(out.begin(), out.end(), [](const T* a, const T* b) { return inSceneOrder(*a, *b); });
        return out;
    }
    /// The same components in no set order: for systems that visit each of them alike.
    template <class T>
    std::vector<T*> objectsOfType() const {
        std::vector<T*> out;
        eachOfType<T>([&](T* t) { out.push_back(t); });
        return out;
    }
    /// Whether a comes before b in scene order (both in the running scene).
    static bool inSceneOrder(const GameObject& a, const GameObject& b);
    static bool inSceneOrder(const Component& a, const Component& b);
    /// Counts every change of what is in the running scene: objects and components joining or
    /// leaving it, enabled or disabled, moved in the hierarchy. Caches compare it to know
    /// whether they are still good.
    std::uint64_t changes() const { return changes_; }

    /// The engine system of type T, created on first use.
    template <class T>
    T& system() {
        if (T* t = findSystem<T>()) return *t;
        auto made = std::make_unique<T>(*this);
        T& ref = *made;
        systems_.push_back(std::move(made));
        return ref;
    }
    /// The system of type T, or nullptr; found once, then remembered (systems live as long as
    /// the world), since components ask for theirs every frame.
    template <class T>
    T* findSystem() const {
        const std::size_t slot = typeSlot<T>();
        if (slot < systemSlots_.size() && systemSlots_[slot]) return static_cast<T*>(systemSlots_[slot]);
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) {
                if (slot >= systemSlots_.size()) systemSlots_.resize(slot + 1);
                systemSlots_[slot] = t;
                return t;
            }
        return nullptr;
    }

    /// Objects created while a batch is open get no callbacks until the last batch closes;
    /// then every creation callback runs before any first-frame callback.
    class Batch {
    public:
        explicit Batch(World& w) : w_(w) { ++w_.batchDepth_; }
        ~Batch() { w_.closeBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        World& w_;
    };

    /// Loads the scene now (outside a frame); used at start-up and by tests.
    bool loadSceneNow(const SceneInfo& scene);
    /// Runs one frame of realSeconds wall-clock time.
    void step(float realSeconds);
    /// Runs the end-of-frame work alone: destroys and a pending scene load.
    void endFrame();
    /// beforeDraw() of the live, started components that step when drawn: the render step
    /// calls it for each frame it draws.
    void beforeDraw();

private:
    friend class GameObject;
    friend class Component;

    template <class T>
    static bool isA(const Component& c) {
        if constexpr (std::is_same_v<T, Component>) return true;
        else return dynamic_cast<const T*>(&c) != nullptr;
    }
    template <class T, class F>
    void eachOfType(F&& fn) const {
        static_assert(std::is_base_of_v<Component, T>, "look-ups by type find components");
        index_.each(typeSlot<T>(), &isA<T>, [&](Component* c) { fn(static_cast<T*>(c)); });
    }
    /// In the look-ups: active, not being destroyed, under a parent that is in them.
    bool belongs(const GameObject& o) const {
        return o.activeInHierarchy_ && !o.destroying_ && (!o.parent_ || o.parent_->indexed_);
    }
    void enter(GameObject& o);
    /// Takes o and everything under it out of the look-ups.
    void leaveTree(GameObject& o);
    /// Puts o and what is under it in or out of the look-ups, as each belongs.
    void reindexTree(GameObject& o);
    void touch() { ++changes_; }
    GameObject& adopt(std::unique_ptr<GameObject> o, GameObject* parent);
    void attached(Component& c);
    void refreshActive(GameObject& o);
    void setLive(Component& c, bool live);
    void enlistSteps(Component& c);
    void closeBatch();
    /// Depth first, parents before children, over active objects not being destroyed, until fn
    /// returns false. A stack, not recursion: look-ups run every frame.
    template <class F>
    void visitActive(F&& fn) const {
        std::vector<GameObject*> stack;
        for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            if (!o->activeInHierarchy_ || o->destroying_) continue;
            if (!fn(*o)) return;
            for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
        }
    }
    void markDestroying(GameObject& o);
    /// Runs the destroy callbacks of each tree, then frees them all: one pass over each list they
    /// leave, so that a scene of any size goes in linear time.
    void destroyNow(const std::vector<Ref<GameObject>>& objects);
    void farewell(GameObject& o, std::vector<const Component*>& gone);
    static void sweep(std::vector<std::unique_ptr<GameObject>>& list);
    void destroyNow(Component& c);
    void flushDestroys();
    void runStarts();
    void compact();

    struct LateStep {
        Component* component = nullptr;
        LateUpdate* step = nullptr;
    };
    static Component* componentOf(Component* c) { return c; }
    static Component* componentOf(const LateStep& l) { return l.component; }
    // The frame lists: each member knows its slot, and a removed one leaves an empty slot until compact().
    template <class T>
    static void enlist(std::vector<T>& list, T entry, std::size_t& slot) {
        slot = list.size();
        list.push_back(entry);
    }
    template <class T>
    void delist(std::vector<T>& list, std::size_t& slot) {
        if (slot == Component::kNoSlot) return;
        list[slot] = T{};
        slot = Component::kNoSlot;
        holes_ = true;
    }
    template <class T>
    static void squeeze(std::vector<T>& list, std::size_t Component::*slot) {
        std::size_t kept = 0;
        for (const T& entry : list)
            if (Component* c = componentOf(entry)) {
                c->*slot = kept;
                list[kept++] = entry;
            }
        list.resize(kept);
    }

    WorldOptions options_;
    FrameClock clock_;
    Scheduler scheduler_{clock_};
    Random random_;
    Scenes scenes_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<std::unique_ptr<GameObject>> templates_;
    std::vector<std::unique_ptr<System>> systems_;
    mutable std::vector<System*> systemSlots_;  // by typeSlot of the type asked for
    std::vector<Component*> updating_;     // live components; nullptr marks a removed slot
    std::vector<LateStep> lateUpdating_;
    std::vector<Component*> drawing_;      // live components that step when drawn
    std::vector<Component*> starting_;     // live components not yet started
    std::vector<Ref<GameObject>> pendingObjects_;
    std::vector<Ref<Component>> pendingComponents_;
    std::vector<GameObject*> dormant_;     // roots created during an open batch
    mutable SceneIndex index_;             // views of types are made on first look-up
    std::uint64_t changes_ = 0;
    int batchDepth_ = 0;
    bool holes_ = false;
};

}  // namespace tl
