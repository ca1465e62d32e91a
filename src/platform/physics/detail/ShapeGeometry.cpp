/*
 * Turns a collider's fields into convex pieces that Box2D accepts, or into an error text.
 * buildPieces() picks the routine for the collider's kind; that routine checks the raw fields,
 * maps them through the ShapeFrame, and checks the mapped result again, because scaling can
 * collapse or blow up a valid shape. An empty string means success throughout.
 */
#include "platform/physics/detail/ShapeGeometry.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CircleCollider.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/physics/WorldBounds.h"
#include "platform/physics/detail/Format.h"
#include "platform/physics/detail/PolygonMath.h"

namespace tl::detail {

namespace {

// Box2D welds points closer than its linear slop (0.005) and asserts on what is left, so
// anything smaller is refused here.
constexpr float kMinLength = 0.005f;
constexpr float kMinArea = 1e-5f;
// Box2D's default limit on polygon vertices; outlines with more points are split into triangles.
constexpr std::size_t kMaxPolygonPoints = 8;

const char* kindName(ColliderKind k) {
    switch (k) {
        case ColliderKind::Box: return "BoxCollider";
        case ColliderKind::Circle: return "CircleCollider";
        case ColliderKind::Polygon: return "PolygonCollider";
    }
    return "Collider";
}

std::string where(const Collider& c, const char* field) {
    return std::string(kindName(c.kind())) + "." + field + " of \"" + c.gameObject().path() + "\": ";
}

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// A mapped point Box2D can work with: the object stands inside the world, so anything farther
// than twice the bound came from a scale or a size that is out of all proportion.
bool representable(Vec2 v) { return std::fabs(v.x) <= 2 * kWorldBound && std::fabs(v.y) <= 2 * kWorldBound; }
const char* const kTooFar = "does not fit inside the world's bounds (after scaling)";

// Checks a mapped outline and puts it counter-clockwise.
std::string checkOutline(std::vector<Vec2>& pts) {
    // NaN fails the comparisons in representable(), so it is refused here along with infinities.
    if (!std::all_of(pts.begin(), pts.end(), representable)) return kTooFar;
    // Compares each pair rather than just neighbours, because Box2D welds any two close points of
    // a polygon.
    for (std::size_t i = 0; i < pts.size(); ++i)
        for (std::size_t j = i + 1; j < pts.size(); ++j)
            if ((pts[i] - pts[j]).length() < kMinLength)
                return "points " + std::to_string(i) + " and " + std::to_string(j) + " lie closer than " +
                       formatNumber(kMinLength) + " units (after scaling)";
    const float area = signedArea(pts);
    if (std::fabs(area) < kMinArea) return "the outline encloses no area (after scaling)";
    // A negative scale on one axis mirrors the outline and makes it clockwise. Reversing comes
    // last, so the indices in the message above still match the order of the points passed in.
    if (area < 0) std::reverse(pts.begin(), pts.end());
    return {};
}

std::string boxPieces(const BoxCollider& b, const ShapeFrame& f, std::vector<ShapePiece>& out) {
    if (!finite(b.size) || b.size.x <= 0 || b.size.y <= 0)
        return where(b, "size") + "expected a width and height above 0, got " + formatVec(b.size);
    // Half extents: a size of 4 by 2 with offset (1, 0) gives corners from (-1, -1) to (3, 1)
    // before mapping.
    const Vec2 h = b.size / 2;
    ShapePiece p;
    for (Vec2 corner : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}})
        p.points.push_back(f.map(b.offset + corner));
    if (std::string e = checkOutline(p.points); !e.empty()) return where(b, "size") + e;
    out.push_back(std::move(p));
    return {};
}

std::string circlePieces(const CircleCollider& c, const ShapeFrame& f, std::vector<ShapePiece>& out) {
    if (!std::isfinite(c.radius) || c.radius <= 0)
        return where(c, "radius") + "expected a radius above 0, got " + formatNumber(c.radius);
    ShapePiece p;
    p.circle = true;
    p.center = f.map(c.offset);
    // A circle stays a circle under uneven scale, as radiusScale() takes the larger axis.
    p.radius = c.radius * f.radiusScale();
    // The negated comparison also refuses a NaN radius.
    if (!representable(p.center) || !(p.radius <= 2 * kWorldBound)) return where(c, "radius") + kTooFar;
    if (p.radius < kMinLength) return where(c, "radius") + "the object's scale shrinks the circle to nothing";
    out.push_back(std::move(p));
    return {};
}

std::string polygonPieces(const PolygonCollider& c, const ShapeFrame& f, std::vector<ShapePiece>& out) {
    if (c.points.size() < 3)
        return where(c, "points") + "expected at least 3 points, got " + std::to_string(c.points.size());
    for (std::size_t i = 0; i < c.points.size(); ++i)
        if (!finite(c.points[i])) return where(c, "points") + "point " + std::to_string(i) + " is not a number";
    int ea = 0, eb = 0;
    // Runs on the unmapped points: a scale without zeros, a turn and a shift neither add nor
    // remove crossings, and a zero scale is caught by checkOutline() as a lack of area.
    if (findCrossing(c.points, ea, eb))
        return where(c, "points") + "the outline crosses itself (edges " + std::to_string(ea) + " and " +
               std::to_string(eb) + ")";
    std::vector<Vec2> pts;
    for (Vec2 p : c.points) pts.push_back(f.map(c.offset + p));
    if (std::string e = checkOutline(pts); !e.empty()) return where(c, "points") + e;

    // checkOutline() has made pts counter-clockwise, which both isConvex() and triangulate() rely
    // on.
    if (pts.size() <= kMaxPolygonPoints && isConvex(pts)) {
        out.push_back({false, {}, 0, std::move(pts)});
        return {};
    }
    for (const Triangle& t : triangulate(pts)) {
        std::vector<Vec2> tri(t.begin(), t.end());
        // Slivers are left out, as Box2D cannot use them. Their corners need no distance check,
        // since checkOutline() compared those points already.
        if (std::fabs(signedArea(tri)) >= kMinArea) out.push_back({false, {}, 0, std::move(tri)});
    }
    if (out.empty()) return where(c, "points") + "the outline could not be split into triangles";
    return {};
}

}  // namespace

ShapeFrame::ShapeFrame(const GameObject& object, Vec2 bodyPosition, float bodyRotation) {
    const Vec3 s = object.lossyScale();
    scale_ = {s.x, s.y};
    // Undoes the body's turn. For a body at (10, 0) turned by 90 degrees, an object at (10, 2) is
    // (0, 2) away in the world and gets the origin (2, 0).
    origin_ = rotate(object.position().xy() - bodyPosition, -bodyRotation);
    const float angle = degToRad(object.rotation() - bodyRotation);
    cos_ = std::cos(angle);
    sin_ = std::sin(angle);
}

Vec2 ShapeFrame::map(Vec2 p) const {
    // The order matters: scale along the object's own axes, then turn, then shift. A collider's
    // offset passes through here too, so it scales with the object.
    const Vec2 s{p.x * scale_.x, p.y * scale_.y};
    return origin_ + Vec2{s.x * cos_ - s.y * sin_, s.x * sin_ + s.y * cos_};
}

// Signs are dropped because a mirrored circle keeps its radius: a scale of (2, -3) gives 3.
float ShapeFrame::radiusScale() const { return std::max(std::fabs(scale_.x), std::fabs(scale_.y)); }

std::string checkStaticPlace(const Collider& c) {
    const Vec3 at = c.gameObject().position();
    if (insideWorld(at.x, at.y)) return {};
    return std::string(kindName(c.kind())) + " of \"" + c.gameObject().path() + "\": its object stands at " +
           outsideWorldReason(at.x, at.y) + "; it is left out until moved back inside";
}

std::string buildPieces(const Collider& c, const ShapeFrame& frame, std::vector<ShapePiece>& out) {
    out.clear();
    // Checked once here because each kind adds the offset to its points.
    if (!finite(c.offset)) return where(c, "offset") + "is not a number";
    std::string error;
    // The casts below rely on kind() naming the collider's real class.
    switch (c.kind()) {
        case ColliderKind::Box: error = boxPieces(static_cast<const BoxCollider&>(c), frame, out); break;
        case ColliderKind::Circle: error = circlePieces(static_cast<const CircleCollider&>(c), frame, out); break;
        case ColliderKind::Polygon: error = polygonPieces(static_cast<const PolygonCollider&>(c), frame, out); break;
    }
    // Keeps the promise of no pieces on an error, whatever a routine had already added.
    if (!error.empty()) out.clear();
    return error;
}

}  // namespace tl::detail
