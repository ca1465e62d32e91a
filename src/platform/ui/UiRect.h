#pragma once
// Interface space: screen pixels from the bottom-left corner, y up. An interface object's world
// position (GameObject::position) is its pivot in this space. Pointers and Graphics use pixels
// from the top-left, y down; toScreen and fromScreen convert.
#include "platform/core/Math.h"
#include "platform/render/Graphics.h"

namespace tl::ui {

/// An axis-aligned rectangle in interface space.
struct UiRect {
    Vec2 min, max;
    constexpr bool operator==(const UiRect&) const = default;
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    /// The point at fractions f (0..1) across the rectangle from its bottom-left.
    Vec2 at(Vec2 f) const { return {min.x + (max.x - min.x) * f.x, min.y + (max.y - min.y) * f.y}; }
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

/// An interface rectangle as a Graphics rectangle on a screen screenHeight pixels high.
inline Rect toScreen(const UiRect& r, float screenHeight) {
    return {r.min.x, screenHeight - r.max.y, r.max.x - r.min.x, r.max.y - r.min.y};
}
/// A pointer position (top-left, y down) in interface space.
inline Vec2 fromScreen(Vec2 p, float screenHeight) { return {p.x, screenHeight - p.y}; }
inline Vec2 toScreen(Vec2 p, float screenHeight) { return {p.x, screenHeight - p.y}; }

}  // namespace tl::ui
