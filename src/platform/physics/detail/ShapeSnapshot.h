#pragma once
// A record of what a collider's fixtures were built from. Private to the module.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace tl::detail {

/// What a collider's fixtures were built from, to notice when code changes it. It keeps the
/// object pointers of the chain, so the checks' loads do not wait on each other.
class ShapeSnapshot {
public:
    /// Records the collider's fields and its object's transforms up to the root; bodyObject
    /// (nullptr for static colliders) and its parents count with their scale only, since their
    /// place is the body's place.
    void capture(const Collider& c, const GameObject* bodyObject);
    /// True while the fields and the recorded transforms are unchanged.
    bool matches(const Collider& c) const;

private:
    struct Link {
        const GameObject* object = nullptr;
        Transform local;
    };
    static constexpr std::size_t kNear = 3;  // the object, its parent and grandparent, inline
    const Link& link(std::size_t i) const { return i < kNear ? near_[i] : far_[i - kNear]; }

    std::array<Link, kNear> near_{};
    std::vector<Link> far_;
    std::size_t depth_ = 0;
    std::size_t bodyLevel_ = 0;  // links from here on compare their scale only
    Vec2 offset_;
    Vec2 size_;
    float radius_ = 0;
    bool trigger_ = false;
    std::string layer_;
    std::vector<std::string> mask_;
    std::vector<Vec2> points_;
};

}  // namespace tl::detail
