/*
 * Runs the frame and keeps the lifetimes, look-ups and step lists of the scene in agreement. An
 * object enters through adopt and its components through attached; refreshActive then decides what
 * is active, and setLive puts components on the frame lists or takes them off. During a frame,
 * destroys and scene loads are only recorded, and endFrame carries them out once the stepping
 * loops are over. Callbacks can change the scene at nearly every point, so flags are set before a
 * callback runs and checked again after it.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <map>

#include "platform/core/Log.h"

namespace tl {

World::World(WorldOptions options) : options_(options), random_(options.seed) {}

World::~World() {
    // Tear down the scene with its callbacks while every system still exists.
    std::vector<Ref<GameObject>> all;
    // Kept-alive roots are included here, unlike in a scene load.
    for (auto& r : roots_) all.emplace_back(r.get());
    destroyNow(all);
    templates_.clear();
    // The slots hold raw pointers into systems_, so they are emptied before the systems are freed.
    systemSlots_.clear();
    systems_.clear();
}

// Takes ownership and puts the object last among its siblings. Under a parent it inherits the
// template and live flags, so anything built under a template is part of that template.
// siblingIndex_ must equal the position in the owning list, because inSceneOrder compares it.
GameObject& World::adopt(std::unique_ptr<GameObject> o, GameObject* parent) {
    GameObject& ref = *o;
    ref.parent_ = parent;
    if (parent) {
        ref.template_ = parent->template_;
        ref.live_ = parent->live_;
        ref.siblingIndex_ = parent->children_.size();
        parent->children_.push_back(std::move(o));
    } else if (ref.template_) {
        ref.siblingIndex_ = templates_.size();
        templates_.push_back(std::move(o));
    } else {
        ref.live_ = true;
        ref.siblingIndex_ = roots_.size();
        roots_.push_back(std::move(o));
    }
    // With a batch open, only the top of a new tree goes on the dormant list. Its children inherit
    // live_ as false, fail this test, and are woken through the top by closeBatch.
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

// On an inactive object the component gets no callback yet; refreshActive wakes it when the object
// becomes active.
void World::attached(Component& c) {
    if (c.gameObject().indexed_) index_.join(c);
    touch();
    if (c.gameObject().activeInHierarchy()) {
        c.awoken_ = true;
        c.awake();
        // awake() may have disabled the component or deactivated its object, so both are read
        // again.
        if (c.enabled_ && c.gameObject().activeInHierarchy()) setLive(c, true);
    }
}

// Acts only on a real change, so onEnable and onDisable alternate however often this is called.
// active_ is set before the callbacks, which lets a nested call see the new state. A component
// that has started is not queued for start() again when it is enabled later.
void World::setLive(Component& c, bool live) {
    if (c.active_ == live) return;
    c.active_ = live;
    touch();
    if (live) {
        enlistSteps(c);
        if (auto* late = dynamic_cast<LateUpdate*>(&c)) enlist(lateUpdating_, LateStep{&c, late}, c.lateSlot_);
        if (!c.started_) enlist(starting_, &c, c.startSlot_);
        c.onEnable();
    } else {
        delist(updating_, c.updateSlot_);
        delist(drawing_, c.drawSlot_);
        delist(lateUpdating_, c.lateSlot_);
        delist(starting_, c.startSlot_);
        c.onDisable();
    }
}

void World::enlistSteps(Component& c) {
    if (!c.stepsEachFrame_) return;
    if (c.stepsWhenDrawn()) enlist(drawing_, &c, c.drawSlot_);
    else enlist(updating_, &c, c.updateSlot_);
}

// Moves a live component between the per-frame and the drawn list when its answer to
// stepsWhenDrawn() has changed. It is on one of the two, and delist does nothing for the list
// where it has no slot.
void Component::refreshSteps() {
    if (!active_ || !stepsEachFrame_ || (drawSlot_ != kNoSlot) == stepsWhenDrawn()) return;
    World& w = world();
    w.delist(w.updating_, updateSlot_);
    w.delist(w.drawing_, drawSlot_);
    w.enlistSteps(*this);
}

void World::beforeDraw() {
    // The count is taken first, so a component enlisted by a beforeDraw() waits for the next draw.
    for (std::size_t i = 0, n = drawing_.size(); i < n; ++i)
        if (Component* c = drawing_[i]; c && c->started_) c->beforeDraw();
}

// Recomputes whether o is active and, on a change, passes it down the tree. The early return stops
// at objects whose state stays the same, so their subtrees are not visited.
void World::refreshActive(GameObject& o) {
    const bool now = o.live_ && !o.template_ && o.activeSelf_ && (!o.parent_ || o.parent_->activeInHierarchy_);
    if (now == o.activeInHierarchy_) return;
    o.activeInHierarchy_ = now;
    // The look-ups are updated before any callback: awake() can already find this object, and
    // onDisable() no longer does.
    if (!now) leaveTree(o);
    else if (belongs(o)) enter(o);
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
            // Sequences stop when the object is deactivated; setLive alone leaves them running
            // when just the component is disabled.
            scheduler_.stopSequences(c);
        }
    }
    // If a callback freed the object or switched it, the value in now is out of date and must not
    // be passed to the children.
    if (!self || o.activeInHierarchy_ != now) return;
    for (std::size_t i = 0; i < o.children_.size(); ++i) refreshActive(*o.children_[i]);
}

// Only the outermost close wakes anything. The dormant list is moved into Refs and emptied first,
// since callbacks may destroy waiting objects or open batches of their own.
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
        // The whole tree is marked live before refreshActive walks it, because that walk tests
        // live_ on each child.
        wake(*top);
        refreshActive(*top);
    }
}

// Copies in two passes: first every object and component, then the field values. A field may refer
// to an object cloned later, so remapping has to wait until the map is complete. The batch holds
// back awake() until fields, position and rotation are set.
GameObject& World::instantiate(const GameObject& original, Vec3 position, float rotation, GameObject* parent) {
    Batch batch(*this);
    std::map<const GameObject*, GameObject*> copies;
    std::vector<std::pair<const Component*, Component*>> pairs;

    std::function<GameObject&(const GameObject&, GameObject*)> clone = [&](const GameObject& src,
                                                                         GameObject* into) -> GameObject& {
        GameObject& dst = createObject(src.name_, into);
        dst.setTag(src.tag_);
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
            // The copy is not live yet, so the flag can be set directly, without setLive and its
            // callbacks.
            made.enabled_ = c->enabled_;
            pairs.emplace_back(c.get(), &made);
        }
        for (auto& ch : src.children_) clone(*ch, &dst);
        return dst;
    };
    GameObject& root = clone(original, parent);

    // A reference to an object inside the copied tree becomes its copy; one to an outside object,
    // or null, is passed through unchanged.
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

void World::enter(GameObject& o) {
    if (o.indexed_) return;
    o.indexed_ = true;
    index_.join(o);
    // A component already marked for destruction has left the index and must not be put back.
    for (auto& c : o.components_)
        if (!c->destroying_) index_.join(*c);
    touch();
}

void World::leaveTree(GameObject& o) {
    // Nothing under an object that is out is in.
    if (!o.indexed_) return;
    o.indexed_ = false;
    index_.leave(o);
    for (auto& c : o.components_) index_.leave(*c);
    for (auto& ch : o.children_) leaveTree(*ch);
    touch();
}

// Parents are handled before children, because belongs() reads the parent's indexed_ flag.
void World::reindexTree(GameObject& o) {
    if (!belongs(o)) return leaveTree(o);
    enter(o);
    for (auto& ch : o.children_) reindexTree(*ch);
}

namespace {
int depthOf(const GameObject* o) {
    int d = 0;
    while ((o = o->parent())) ++d;
    return d;
}
}  // namespace

// Lifts the deeper object to the depth of the other, then climbs both until they share a parent
// and compares sibling positions. With a at depth 3 and b at depth 1, x climbs two steps first.
// Two roots share the null parent and compare their places in roots_.
bool World::inSceneOrder(const GameObject& a, const GameObject& b) {
    const int da = depthOf(&a), db = depthOf(&b);
    const GameObject *x = &a, *y = &b;
    for (int d = da; d > db; --d) x = x->parent_;
    for (int d = db; d > da; --d) y = y->parent_;
    if (x == y) return da < db;  // one holds the other: parents come first
    while (x->parent_ != y->parent_) {
        x = x->parent_;
        y = y->parent_;
    }
    return x->siblingIndex_ < y->siblingIndex_;
}

bool World::inSceneOrder(const Component& a, const Component& b) {
    if (a.object_ != b.object_) return inSceneOrder(*a.object_, *b.object_);
    for (auto& c : a.object_->components_) {
        // Testing b first makes a component compared with itself give false, as std::sort requires
        // of an ordering.
        if (c.get() == &b) return false;
        if (c.get() == &a) return true;
    }
    return false;
}

void World::markDestroying(GameObject& o) {
    o.destroying_ = true;
    leaveTree(o);
    for (auto& ch : o.children_) markDestroying(*ch);
}

void World::destroy(GameObject& o, float delay) {
    if (delay > 0) {
        Ref<GameObject> ref(&o);
        // The Ref covers an object that was destroyed by other means before the delay ran out.
        scheduler_.after(o, delay, [this, ref] {
            if (ref) destroy(*ref);
        });
        return;
    }
    // An object whose parent is already being destroyed is marked too, so it is not queued a
    // second time.
    if (o.destroying_) return;
    markDestroying(o);
    pendingObjects_.emplace_back(&o);
}

void World::destroy(Component& c) {
    if (c.destroying_) return;
    c.destroying_ = true;
    index_.leave(c);
    touch();
    pendingComponents_.emplace_back(&c);
}

// The order matters: the frame lists and the scheduler let go of the component before the erase
// frees it. onDestroy() runs only if awake() did.
void World::destroyNow(Component& c) {
    touch();
    setLive(c, false);
    scheduler_.forget(c);
    if (c.awoken_) c.onDestroy();
    auto& list = c.gameObject().components_;
    list.erase(std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; }));
}

void World::farewell(GameObject& o, std::vector<const Component*>& gone) {
    // Leaves before their parents; a child that went earlier in the same batch has had its farewell.
    if (o.gone_) return;
    // Set before the callbacks, so a nested destroy of the same object returns at once.
    o.gone_ = true;
    touch();  // caches holding it learn that it goes
    for (std::size_t i = 0; i < o.children_.size(); ++i) farewell(*o.children_[i], gone);
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        setLive(c, false);
        gone.push_back(&c);
        if (c.awoken_) c.onDestroy();
    }
    o.activeInHierarchy_ = false;
}

// Removes gone objects in one pass and renumbers the rest. From A, B, C with B gone, A keeps index
// 0, B moves to freed, C is swapped into slot 1, and the list shrinks to 2.
void World::sweep(std::vector<std::unique_ptr<GameObject>>& list) {
    // Out of the list first, freed after: no destructor sees a list half swept.
    std::vector<std::unique_ptr<GameObject>> freed;
    std::size_t kept = 0;
    for (auto& o : list) {
        if (o->gone_) {
            freed.push_back(std::move(o));
        } else {
            o->siblingIndex_ = kept;
            list[kept++].swap(o);
        }
    }
    list.resize(kept);
}

void World::destroyNow(const std::vector<Ref<GameObject>>& objects) {
    std::vector<const Component*> gone;
    std::vector<GameObject*> parents;
    bool fromRoots = false, fromTemplates = false;
    for (const Ref<GameObject>& o : objects) {
        if (!o || o->gone_) continue;
        markDestroying(*o);
        farewell(*o, gone);
        if (!o) continue;
        if (o->parent_) parents.push_back(o->parent_);
        else (o->template_ ? fromTemplates : fromRoots) = true;
    }
    // Runs before the sweeps, while the collected component pointers are still valid.
    scheduler_.forget(gone);
    // A parent that goes itself takes its children along; the others lose theirs by one sweep each.
    std::sort(parents.begin(), parents.end());
    // Sorting has put equal pointers side by side, so three destroyed siblings leave their parent
    // here once.
    parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
    std::erase_if(parents, [](const GameObject* p) { return p->gone_; });
    for (GameObject* p : parents) sweep(p->children_);
    if (fromTemplates) sweep(templates_);
    if (fromRoots) sweep(roots_);
}

// The flag goes on the root because loadSceneNow reads it only there.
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
    for (GameObject* o : index_.tagged(tag))
        if (!found || inSceneOrder(*o, *found)) found = o;
    return found;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out = index_.tagged(tag);
    std::sort(out.begin(), out.end(), [](const GameObject* a, const GameObject* b) { return inSceneOrder(*a, *b); });
    return out;
}

GameObject* World::find(std::string_view name) const {
    GameObject* found = nullptr;
    visitActive([&](GameObject& o) {
        // Returning false ends the walk, and as it goes in scene order, the first match is the
        // earliest one.
        if (o.name_ == name) found = &o;
        return found == nullptr;
    });
    return found;
}

// Returns false with the current scene untouched by the unloading step if there is no source or
// the source fails. The old roots are listed before building, so the new ones are not among them.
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
    // Marks where this load's objects begin. If an outer batch already holds 2 and the source adds
    // 3 before failing, entries 2 to 4 are destroyed and the first 2 keep waiting.
    const std::size_t mark = dormant_.size();
    const bool ok = scenes_.source_(*this, scene);
    if (!ok) {
        std::vector<Ref<GameObject>> partial(dormant_.begin() + static_cast<std::ptrdiff_t>(mark), dormant_.end());
        dormant_.resize(mark);
        destroyNow(partial);
        // Lowers the depth without closeBatch, so a failed load wakes nothing.
        --batchDepth_;
        logError("scene \"" + scene.name + "\" could not be loaded; the current scene stays");
        return false;
    }
    destroyNow(old);
    // Set between the two scenes' callbacks: onDestroy() of the old objects still sees the old
    // scene as active, awake() of the new ones sees the new scene.
    scenes_.active_ = scene;
    closeBatch();
    flushDestroys();  // what the new scene's creation callbacks destroyed never starts
    return true;
}

void World::runStarts() {
    // Those that become live meanwhile start next frame; those that leave clear their own slot.
    const std::size_t count = starting_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = starting_[i];
        if (!c) continue;
        starting_[i] = nullptr;
        // The slot is cleared before start(), so a component that disables itself there does not
        // touch the list again.
        c->startSlot_ = Component::kNoSlot;
        c->started_ = true;
        c->start();
    }
    // Entries added meanwhile move to the front and need new slots: with a count of 3, those at 3
    // and 4 become 0 and 1.
    starting_.erase(starting_.begin(), starting_.begin() + static_cast<std::ptrdiff_t>(count));
    for (std::size_t i = 0; i < starting_.size(); ++i)
        if (starting_[i]) starting_[i]->startSlot_ = i;
}

// Closes the empty slots and shifts entries, so it must not run while a loop of step() is walking
// a list by index.
void World::compact() {
    if (!holes_) return;
    squeeze(updating_, &Component::updateSlot_);
    squeeze(drawing_, &Component::drawSlot_);
    squeeze(lateUpdating_, &Component::lateSlot_);
    squeeze(starting_, &Component::startSlot_);
    holes_ = false;
}

bool World::startsWaiting() const {
    return std::any_of(starting_.begin(), starting_.end(), [](const Component* c) { return c != nullptr; });
}

void World::step(float realSeconds) {
    clock_.advance(realSeconds);
    // Index loops: a system may be created by a callback of another.
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->input(*this);
    runStarts();
    // n is fixed, so a component enabled by an update() waits for the next frame, and started_
    // holds back those whose start() has not run.
    for (std::size_t i = 0, n = updating_.size(); i < n; ++i)
        if (Component* c = updating_[i]; c && c->started_) c->update();
    scheduler_.runDue();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->physics(*this, clock_.deltaTime());
    for (std::size_t i = 0, n = lateUpdating_.size(); i < n; ++i)
        if (LateStep l = lateUpdating_[i]; l.component && l.component->started_) l.step->lateUpdate();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->render(*this);
    endFrame();
}

void World::flushDestroys() {
    // Destroy callbacks may destroy more; keep going until nothing is pending.
    while (!pendingComponents_.empty() || !pendingObjects_.empty()) {
        // The lists are taken over before the callbacks run, because those may append new
        // requests, which the next round handles.
        auto comps = std::move(pendingComponents_);
        pendingComponents_.clear();
        for (auto& c : comps)
            if (c) destroyNow(*c);
        auto objs = std::move(pendingObjects_);
        pendingObjects_.clear();
        destroyNow(objs);
    }
}

void World::endFrame() {
    flushDestroys();
    if (scenes_.pending_) {
        SceneInfo next = *scenes_.pending_;
        // Cleared before loading, so a load requested by the new scene's callbacks survives until
        // the next endFrame.
        scenes_.pending_.reset();
        loadSceneNow(next);
    }
    compact();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->endFrame(*this);
}

}  // namespace tl
