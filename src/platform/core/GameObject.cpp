/*
 * Keeps one node of the scene tree. Only the local transform is stored: each world value is worked
 * out on request by walking up the parents, and the world setters go the other way, turning a
 * world value into one relative to the parent. Changes of tag, activity, parent or components are
 * passed to the world after the object's own fields are set.
 */
#include "platform/core/GameObject.h"

#include <algorithm>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace tl {

GameObject::~GameObject() {
    // Children first, then components, so that nothing outlives what it points at.
    children_.clear();
    components_.clear();
}

void GameObject::setLayer(int l) {
    if (l < 0 || l > 31) {
        logError("layer " + std::to_string(l) + " of \"" + path() + "\" is outside 0 to 31");
        return;
    }
    layer_ = l;
}

void GameObject::setTag(std::string t) {
    if (t == tag_) return;
    // The world needs both names: it takes the object off the old tag's list and joins it to the
    // list of the tag it now has, so tag_ must change before the call.
    std::string old = std::exchange(tag_, std::move(t));
    world_->index_.retag(*this, old);
}

void GameObject::setActive(bool a) {
    if (activeSelf_ == a) return;
    activeSelf_ = a;
    world_->refreshActive(*this);
}

GameObject* GameObject::findChild(std::string_view n) const {
    for (auto& c : children_)
        if (c->name_ == n) return c.get();
    return nullptr;
}

std::string GameObject::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

void GameObject::setParent(GameObject* newParent) {
    if (newParent == parent_) return;
    // Climbs from the new parent to its root; meeting this object there would mean a loop in which
    // path() and position() never end.
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) {
            logError("cannot put \"" + path() + "\" under its own child");
            return;
        }
    if (newParent && newParent->template_ != template_) {
        logError("cannot move \"" + path() + "\" between a template and the scene");
        return;
    }
    // Read before the move, because these are computed through parent_ and would differ under the
    // new one.
    const Vec3 pos = position();
    const float rot = rotation();
    const Vec3 scl = lossyScale();

    auto& from = parent_ ? parent_->children_ : (template_ ? world_->templates_ : world_->roots_);
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == this; });
    // Ownership is taken out first; erasing the slot while it still held the pointer would destroy
    // this object.
    std::unique_ptr<GameObject> self = std::move(*it);
    it = from.erase(it);
    // Closes the gap in the numbering: taking out index 1 of four turns 2 and 3 into 1 and 2.
    for (; it != from.end(); ++it) --(*it)->siblingIndex_;
    auto& to = newParent ? newParent->children_ : (template_ ? world_->templates_ : world_->roots_);
    siblingIndex_ = to.size();
    to.push_back(std::move(self));
    parent_ = newParent;

    const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
    local_.scale = {scl.x / ps.x, scl.y / ps.y, scl.z / ps.z};
    setPosition(pos);
    setRotation(rot);
    world_->refreshActive(*this);
    world_->reindexTree(*this);
    world_->touch();
}

Vec3 GameObject::position() const {
    if (!parent_) return local_.position;
    Vec2 xy = parent_->transformPoint(local_.position.xy());
    // Depth is a plain sum, untouched by the parent's scale, so setPosition subtracts it without
    // dividing.
    return {xy.x, xy.y, parent_->position().z + local_.position.z};
}

void GameObject::setPosition(Vec3 world) {
    if (!parent_) {
        local_.position = world;
        return;
    }
    const Vec3 pp = parent_->position();
    const Vec3 ps = parent_->lossyScale();
    // Undoes transformPoint in reverse order. With a parent at (10, 0), turned 90 degrees and
    // scaled by 2, world (10, 4) gives the offset (0, 4), turned back (4, 0), local (2, 0). An
    // axis with zero parent scale gets 0.
    Vec2 d = rotate(world.xy() - pp.xy(), -parent_->rotation());
    local_.position = {ps.x != 0 ? d.x / ps.x : 0, ps.y != 0 ? d.y / ps.y : 0, world.z - pp.z};
}

float GameObject::rotation() const { return parent_ ? parent_->rotation() + local_.rotation : local_.rotation; }

void GameObject::setRotation(float worldDegrees) {
    local_.rotation = parent_ ? worldDegrees - parent_->rotation() : worldDegrees;
}

Vec3 GameObject::lossyScale() const {
    if (!parent_) return local_.scale;
    const Vec3 p = parent_->lossyScale();
    return {p.x * local_.scale.x, p.y * local_.scale.y, p.z * local_.scale.z};
}

Vec2 GameObject::transformPoint(Vec2 p) const {
    const Vec3 s = lossyScale();
    return position().xy() + rotate({p.x * s.x, p.y * s.y}, rotation());
}

Component& GameObject::attach(std::unique_ptr<Component> c) {
    // The owner is set before the world hears of the component, and the reference is taken before
    // the move empties c.
    c->object_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    world_->attached(ref);
    return ref;
}

}  // namespace tl
