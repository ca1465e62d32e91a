#pragma once
// Turns a collider's fields and its object's transform into convex pieces in a body's frame,
// checking them first: Box2D aborts on a degenerate shape. Private to the module.
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace tl {
class Collider;
class GameObject;
}  // namespace tl

namespace tl::detail {

/// Maps points of an object's local space into a body's frame (the world for static colliders).
class ShapeFrame {
public:
    /// object's space seen from a body at bodyPosition turned by bodyRotation degrees.
    ShapeFrame(const GameObject& object, Vec2 bodyPosition, float bodyRotation);
    Vec2 map(Vec2 local) const;
    /// How much the object's scale stretches a circle's radius (the larger axis).
    float radiusScale() const;

private:
    Vec2 origin_, scale_;
    float cos_, sin_;
};

/// A convex piece: a circle, or a counter-clockwise polygon of 3 to 8 points.
struct ShapePiece {
    bool circle = false;
    Vec2 center;
    float radius = 0;
    std::vector<Vec2> points;
};

/// For a collider without a body (a body's own place is kept inside by the physics world): an
/// error when its object stands beyond the world's bounds or at no finite place, else empty.
std::string checkStaticPlace(const Collider& c);

/// The pieces of c in frame; on bad data, an error naming the object, the field and what was
/// expected, and no pieces.
std::string buildPieces(const Collider& c, const ShapeFrame& frame, std::vector<ShapePiece>& out);

}  // namespace tl::detail
