#include "platform/core/World.h"

#include <algorithm>
#include <map>

#include "platform/core/Log.h"

namespace tl {

World::World(WorldOptions options) : options_(options), random_(options.seed) {}

World::~World() {
    // Tear down the scene with its callbacks while every system still exists.
    std::vector<Ref<GameObject>> all;
    for (auto& r : roots_) all.emplace_back(r.get());
    for (auto& r : all)
        if (r) destroyNow(*r);
    templates_.clear();
    systems_.clear();
}

GameObject& World::adopt(std::unique_ptr<GameObject> o, GameObject* parent) {
    GameObject& ref = *o;
    ref.parent_ = parent;
    if (parent) {
        ref.template_ = parent->template_;
        ref.live_ = parent->live_;
        parent->children_.push_back(std::move(o));
    } else if (ref.template_) {
        templates_.push_back(std::move(o));
    } else {
        ref.live_ = true;
        roots_.push_back(std::move(o));
    }
    if (!ref.template_ && ref.live_ && batchDepth_ > 0) {
        ref.live_ = false;
        dormant_.push_back(&ref);
    }
    if (ref.live_) refreshActive(ref);
    return ref;
}

GameObject& World::createObject(std::string name, GameObject* parent) {
    return adopt(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))), parent);
}

GameObject& World::createTemplate(std::string name) {
    auto o = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    o->template_ = true;
    return adopt(std::move(o), nullptr);
}

void World::attached(Component& c) {
    if (c.gameObject().activeInHierarchy()) {
        c.awoken_ = true;
        c.awake();
        if (c.enabled_ && c.gameObject().activeInHierarchy()) setLive(c, true);
    }
}

void World::setLive(Component& c, bool live) {
    if (c.active_ == live) return;
    c.active_ = live;
    auto* late = dynamic_cast<LateUpdate*>(&c);
    if (live) {
        if (c.stepsEachFrame_) updating_.push_back(&c);
        if (late) lateUpdating_.push_back(late);
        if (!c.started_) starting_.push_back(&c);
        c.onEnable();
    } else {
        if (c.stepsEachFrame_)
            if (auto it = std::find(updating_.begin(), updating_.end(), &c); it != updating_.end()) *it = nullptr;
        if (late)
            if (auto it = std::find(lateUpdating_.begin(), lateUpdating_.end(), late); it != lateUpdating_.end())
                *it = nullptr;
        if (auto it = std::find(starting_.begin(), starting_.end(), &c); it != starting_.end()) *it = nullptr;
        holes_ = true;
        c.onDisable();
    }
}

void World::refreshActive(GameObject& o) {
    const bool now = o.live_ && !o.template_ && o.activeSelf_ && (!o.parent_ || o.parent_->activeInHierarchy_);
    if (now == o.activeInHierarchy_) return;
    o.activeInHierarchy_ = now;
    Ref<GameObject> self(&o);
    // Index loops: a callback may add components or children.
    for (std::size_t i = 0; i < o.components_.size() && self; ++i) {
        Component& c = *o.components_[i];
        if (c.destroying_) continue;
        if (now) {
            if (o.activeInHierarchy_ != now) break;  // a callback switched the object back
            if (!c.awoken_) {
                c.awoken_ = true;
                c.awake();
            }
            if (c.enabled_ && o.activeInHierarchy_) setLive(c, true);
        } else {
            setLive(c, false);
            scheduler_.stopSequences(c);
        }
    }
    if (!self || o.activeInHierarchy_ != now) return;
    for (std::size_t i = 0; i < o.children_.size(); ++i) refreshActive(*o.children_[i]);
}

void World::closeBatch() {
    if (--batchDepth_ > 0) return;
    std::vector<Ref<GameObject>> tops;
    for (GameObject* o : dormant_) tops.emplace_back(o);
    dormant_.clear();
    for (auto& top : tops) {
        if (!top || top->destroying()) continue;  // thrown away before it ever ran
        std::function<void(GameObject&)> wake = [&](GameObject& o) {
            o.live_ = true;
            for (auto& ch : o.children_) wake(*ch);
        };
        wake(*top);
        refreshActive(*top);
    }
}

GameObject& World::instantiate(const GameObject& original, Vec3 position, float rotation, GameObject* parent) {
    Batch batch(*this);
    std::map<const GameObject*, GameObject*> copies;
    std::vector<std::pair<const Component*, Component*>> pairs;

    std::function<GameObject&(const GameObject&, GameObject*)> clone = [&](const GameObject& src,
                                                                         GameObject* into) -> GameObject& {
        GameObject& dst = createObject(src.name_, into);
        dst.tag_ = src.tag_;
        dst.layer_ = src.layer_;
        dst.activeSelf_ = src.activeSelf_;
        dst.local_ = src.local_;
        copies[&src] = &dst;
        for (auto& c : src.components_) {
            const TypeInfo* info = c->type();
            if (!info || !info->create) {
                logError("cannot copy a component of \"" + src.path() + "\": its type is not registered");
                continue;
            }
            Component& made = dst.addComponent(info->create());
            made.enabled_ = c->enabled_;
            pairs.emplace_back(c.get(), &made);
        }
        for (auto& ch : src.children_) clone(*ch, &dst);
        return dst;
    };
    GameObject& root = clone(original, parent);

    const RefRemap remap = [&](GameObject* o) -> GameObject* {
        auto it = copies.find(o);
        return it == copies.end() ? o : it->second;
    };
    for (auto [src, dst] : pairs)
        for (const FieldInfo* f : src->type()->allFields())
            f->type->copy(f->address(*dst), f->address(const_cast<Component&>(*src)), remap);

    root.setPosition(position);
    root.setRotation(rotation);
    return root;
}

void World::markDestroying(GameObject& o) {
    o.destroying_ = true;
    for (auto& ch : o.children_) markDestroying(*ch);
}

void World::destroy(GameObject& o, float delay) {
    if (delay > 0) {
        Ref<GameObject> ref(&o);
        scheduler_.after(o, delay, [this, ref] {
            if (ref) destroy(*ref);
        });
        return;
    }
    if (o.destroying_) return;
    markDestroying(o);
    pendingObjects_.emplace_back(&o);
}

void World::destroy(Component& c) {
    if (c.destroying_) return;
    c.destroying_ = true;
    pendingComponents_.emplace_back(&c);
}

void World::destroyNow(Component& c) {
    setLive(c, false);
    scheduler_.forget(c);
    if (c.awoken_) c.onDestroy();
    auto& list = c.gameObject().components_;
    list.erase(std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; }));
}

void World::destroyNow(GameObject& o) {
    markDestroying(o);
    // Callbacks first, leaves before their parents, then free the whole tree at once.
    std::function<void(GameObject&)> farewell = [&](GameObject& g) {
        for (std::size_t i = 0; i < g.children_.size(); ++i) farewell(*g.children_[i]);
        for (std::size_t i = 0; i < g.components_.size(); ++i) {
            Component& c = *g.components_[i];
            setLive(c, false);
            scheduler_.forget(c);
            if (c.awoken_) c.onDestroy();
        }
        g.activeInHierarchy_ = false;
    };
    Ref<GameObject> self(&o);
    farewell(o);
    if (!self) return;
    auto& from = o.parent_ ? o.parent_->children_ : (o.template_ ? templates_ : roots_);
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == &o; });
    if (it != from.end()) from.erase(it);  // frees o
}

void World::keepAlive(GameObject& o) {
    GameObject* root = &o;
    while (root->parent_) root = root->parent_;
    root->keepAlive_ = true;
}

std::vector<GameObject*> World::roots() const {
    std::vector<GameObject*> out;
    for (auto& r : roots_) out.push_back(r.get());
    return out;
}

GameObject* World::findWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    visitActive([&](GameObject& o) {
        if (o.tag_ == tag) found = &o;
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    visitActive([&](GameObject& o) {
        if (o.tag_ == tag) out.push_back(&o);
        return true;
    });
    return out;
}

GameObject* World::find(std::string_view name) const {
    GameObject* found = nullptr;
    visitActive([&](GameObject& o) {
        if (o.name_ == name) found = &o;
        return found == nullptr;
    });
    return found;
}

bool World::loadSceneNow(const SceneInfo& scene) {
    if (!scenes_.source_) {
        logError("no scene source to build \"" + scene.name + "\"");
        return false;
    }
    std::vector<Ref<GameObject>> old;
    for (auto& r : roots_)
        if (!r->keepAlive_) old.emplace_back(r.get());

    // Build the new scene dormant; only when it is whole does the old one go.
    ++batchDepth_;
    const std::size_t mark = dormant_.size();
    const bool ok = scenes_.source_(*this, scene);
    if (!ok) {
        std::vector<Ref<GameObject>> partial(dormant_.begin() + static_cast<std::ptrdiff_t>(mark), dormant_.end());
        dormant_.resize(mark);
        for (auto& p : partial)
            if (p) destroyNow(*p);
        --batchDepth_;
        logError("scene \"" + scene.name + "\" could not be loaded; the current scene stays");
        return false;
    }
    for (auto& o : old)
        if (o) destroyNow(*o);
    scenes_.active_ = scene;
    closeBatch();
    flushDestroys();  // what the new scene's creation callbacks destroyed never starts
    return true;
}

void World::runStarts() {
    std::vector<Component*> batch;
    batch.swap(starting_);
    for (Component* c : batch) {
        if (!c || c->started_ || !c->active_) continue;
        c->started_ = true;
        c->start();
    }
}

void World::compact() {
    if (!holes_) return;
    updating_.erase(std::remove(updating_.begin(), updating_.end(), nullptr), updating_.end());
    lateUpdating_.erase(std::remove(lateUpdating_.begin(), lateUpdating_.end(), nullptr), lateUpdating_.end());
    starting_.erase(std::remove(starting_.begin(), starting_.end(), nullptr), starting_.end());
    holes_ = false;
}

void World::step(float realSeconds) {
    clock_.advance(realSeconds);
    // Index loops: a system may be created by a callback of another.
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->input(*this);
    runStarts();
    for (std::size_t i = 0, n = updating_.size(); i < n; ++i)
        if (Component* c = updating_[i]; c && c->started_) c->update();
    scheduler_.runDue();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->physics(*this, clock_.deltaTime());
    for (std::size_t i = 0, n = lateUpdating_.size(); i < n; ++i)
        if (LateUpdate* l = lateUpdating_[i]) l->lateUpdate();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->render(*this);
    endFrame();
}

void World::flushDestroys() {
    // Destroy callbacks may destroy more; keep going until nothing is pending.
    while (!pendingComponents_.empty() || !pendingObjects_.empty()) {
        auto comps = std::move(pendingComponents_);
        pendingComponents_.clear();
        for (auto& c : comps)
            if (c) destroyNow(*c);
        auto objs = std::move(pendingObjects_);
        pendingObjects_.clear();
        for (auto& o : objs)
            if (o) destroyNow(*o);
    }
}

void World::endFrame() {
    flushDestroys();
    if (scenes_.pending_) {
        SceneInfo next = *scenes_.pending_;
        scenes_.pending_.reset();
        loadSceneNow(next);
    }
    compact();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->endFrame(*this);
}

}  // namespace tl
