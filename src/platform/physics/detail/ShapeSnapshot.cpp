#include "platform/physics/detail/ShapeSnapshot.h"

#include <cstdint>
#include <cstring>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PolygonCollider.h"

namespace tl::detail {

namespace {

// Compared as bytes: cheap enough to run over every collider each step, and a field holding NaN
// still matches itself, so its error shows once.
template <class T>
bool same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
bool same(const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec2)) == 0);
}
static_assert(sizeof(Transform) == 7 * sizeof(float), "Transform compared as bytes must have no padding");
static_assert(sizeof(Vec2) == 2 * sizeof(float) && sizeof(Vec3) == 3 * sizeof(float));

}  // namespace

void ShapeSnapshot::capture(const Collider& c, const GameObject* bodyObject) {
    offset_ = c.offset;
    trigger_ = c.isTrigger;
    layer_ = c.collisionLayer;
    mask_ = c.collisionMask;
    switch (c.kind()) {
        case ColliderKind::Box: size_ = static_cast<const BoxCollider&>(c).size; break;
        case ColliderKind::Circle: radius_ = static_cast<const CircleCollider&>(c).radius; break;
        case ColliderKind::Polygon: points_ = static_cast<const PolygonCollider&>(c).points; break;
    }
    far_.clear();
    depth_ = 0;
    bodyLevel_ = SIZE_MAX;
    for (const GameObject* o = &c.gameObject(); o; o = o->parent(), ++depth_) {
        if (o == bodyObject) bodyLevel_ = depth_;
        const Link l{o, o->transform()};
        if (depth_ < kNear) near_[depth_] = l;
        else far_.push_back(l);
    }
}

bool ShapeSnapshot::matches(const Collider& c) const {
    // Transforms first, up the chain. Link i+1 is read only once link i's object is known to
    // still hang under it, so an ancestor that was moved away and freed is never touched.
    for (std::size_t i = 0; i < depth_; ++i) {
        const Link& l = link(i);
        const Transform& now = l.object->transform();
        if (i < bodyLevel_ ? !same(now, l.local) : !same(now.scale, l.local.scale)) return false;
        if (l.object->parent() != (i + 1 < depth_ ? link(i + 1).object : nullptr)) return false;
    }
    if (!same(c.offset, offset_) || c.isTrigger != trigger_) return false;
    if (c.collisionLayer != layer_ || c.collisionMask != mask_) return false;
    switch (c.kind()) {
        case ColliderKind::Box: return same(static_cast<const BoxCollider&>(c).size, size_);
        case ColliderKind::Circle: return same(static_cast<const CircleCollider&>(c).radius, radius_);
        case ColliderKind::Polygon: return same(static_cast<const PolygonCollider&>(c).points, points_);
    }
    return true;
}

}  // namespace tl::detail
