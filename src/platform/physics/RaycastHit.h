#pragma once
// What a ray cast reports.
#include "platform/core/Math.h"

namespace tl {

class Collider;

/// One hit of a ray. collider is empty when nothing was hit; it stays valid until the end of
/// the frame (destroys are deferred), so keep a Ref<Collider> to hold on to it longer.
struct RaycastHit {
    Collider* collider = nullptr;
    Vec2 point;     // where the ray enters the collider, in world units
    Vec2 normal;    // the surface normal there, pointing back at the ray
    float distance = 0;  // from the ray's origin to point

    explicit operator bool() const { return collider != nullptr; }
};

/// A layer mask that takes every layer.
inline constexpr int kAllLayers = -1;

}  // namespace tl
