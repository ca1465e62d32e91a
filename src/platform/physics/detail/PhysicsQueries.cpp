/*
 * Answers ray and point queries through Box2D's callbacks. Each query checks its input first, then
 * flushes the world so that pending changes count, gathers colliders while filtering by layer and
 * skipping objects being destroyed, and sorts the result. Rays are also recorded for the debug
 * view.
 */
#include "platform/physics/detail/PhysicsQueries.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/WorldBounds.h"
#include "platform/physics/detail/Format.h"
#include "platform/physics/detail/PhysicsWorld.h"

namespace tl::detail {

namespace {

constexpr float kLongestRay = 1e6f;         // an endless ray still needs an end point for Box2D
constexpr std::size_t kRecordedRays = 256;  // per frame, for the debug view

bool onLayers(const Collider& c, int mask) {
    // Bit n stands for layer n: mask 5 (binary 101) takes layers 0 and 2, and -1 takes every
    // layer. The shift is done on unsigned values so that a negative mask brings in no sign bits.
    return (static_cast<unsigned>(mask) >> static_cast<unsigned>(c.gameObject().layer())) & 1u;
}

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Checks a ray's input; false (with an error for bad input) when the ray cannot hit anything.
bool rayInput(Vec2 origin, Vec2 direction, float distance, Vec2& unit, float& length) {
    // An infinite distance passes this check on purpose; it is cut to kLongestRay below.
    if (!finite(origin) || !finite(direction) || std::isnan(distance) || distance < 0) {
        logError("raycast: expected a finite origin and direction and a distance of 0 or more, got origin " +
                 formatVec(origin) + ", direction " + formatVec(direction) + ", distance " + formatNumber(distance));
        return false;
    }
    if (!insideWorld(origin.x, origin.y)) {
        logError("raycast: the origin " + outsideWorldReason(origin.x, origin.y));
        return false;
    }
    // Checked before normalizing, as a vector this short gives no usable direction.
    if (direction.length() < 1e-6f) {
        logError("raycast: the direction is zero");
        return false;
    }
    unit = direction.normalized();
    length = std::min(distance, kLongestRay);
    // Box2D aborts on a ray whose end rounds to its start; so short a ray meets nothing anyway.
    const b2Vec2 span = toB2(origin + unit * length) - toB2(origin);
    // The test uses the rounded float end points. Near x = 5000 neighbouring floats are about
    // 0.0005 apart, so a ray of length 0.0001 along x ends where it starts and is refused without
    // an error.
    return span.LengthSquared() > 0;
}

}  // namespace

std::vector<RaycastHit> PhysicsQueries::raycast(Vec2 origin, Vec2 direction, float distance, int mask, bool all) {
    std::vector<RaycastHit> hits;
    Vec2 unit;
    float length = 0;
    if (!rayInput(origin, direction, distance, unit, length)) return hits;
    world_.flush();

    struct Callback : b2RayCastCallback {
        PhysicsWorld* world;
        int mask;
        bool all;
        float length;
        std::vector<RaycastHit>* hits;
        // The return value steers Box2D: -1 ignores this fixture, a fraction shortens the ray to
        // that point, and 1 goes on at full length. Fixtures are not reported in order of
        // distance.
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
            Collider& c = world->colliderOf(*f);
            if (!onLayers(c, mask) || c.gameObject().destroying()) return -1;  // look past it
            // The fraction is relative to the shortened length, not the distance asked for: 0.25
            // of a ray of length 8 is 2 units.
            const RaycastHit hit{&c, fromB2(point), fromB2(normal), fraction * length};
            auto same = std::find_if(hits->begin(), hits->end(), [&](const RaycastHit& h) { return h.collider == &c; });
            if (!all) {
                // Replaces the earlier hit. As the ray is cut at each accepted hit, the last one
                // reported is the nearest.
                hits->assign(1, hit);
                return fraction;  // only nearer hits from now on
            }
            // A collider may have several fixtures, so it is looked up by pointer and keeps one
            // entry with its smallest distance.
            if (same == hits->end()) hits->push_back(hit);
            else if (hit.distance < same->distance) *same = hit;  // a nearer piece of the same collider
            return 1;
        }
    } cb;
    cb.world = &world_;
    cb.mask = mask;
    cb.all = all;
    cb.length = length;
    cb.hits = &hits;
    const Vec2 end = origin + unit * length;
    world_.box2d().RayCast(&cb, toB2(origin), toB2(end));
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });

    // Rays beyond the limit are still answered, just not recorded.
    if (world_.rays().size() < kRecordedRays) {
        DebugRay r{origin, end, !hits.empty(), {}, {}};
        if (r.hit) {
            r.point = hits.front().point;
            r.normal = hits.front().normal;
        }
        world_.rays().push_back(r);
    }
    return hits;
}

std::vector<Collider*> PhysicsQueries::overlapPoint(Vec2 point, int mask) {
    std::vector<Collider*> found;
    if (!finite(point)) {
        logError("overlapPoint: the point is not a number");
        return found;
    }
    world_.flush();
    struct Callback : b2QueryCallback {
        PhysicsWorld* world;
        b2Vec2 point;
        int mask;
        std::vector<Collider*>* found;
        bool ReportFixture(b2Fixture* f) override {
            // The box query reports fixtures whose bounding boxes overlap, so the exact shape has
            // to be tested too.
            if (!f->TestPoint(point)) return true;
            Collider& c = world->colliderOf(*f);
            // The search through found keeps a collider with several pieces under the point from
            // being listed twice.
            if (onLayers(c, mask) && !c.gameObject().destroying() &&
                std::find(found->begin(), found->end(), &c) == found->end())
                found->push_back(&c);
            return true;
        }
    } cb;
    cb.world = &world_;
    cb.point = toB2(point);
    cb.mask = mask;
    cb.found = &found;
    b2AABB box;
    // Gives the query box a little size around the point. This does not widen the result, since
    // TestPoint uses the exact point.
    box.lowerBound = cb.point - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = cb.point + b2Vec2(1e-4f, 1e-4f);
    world_.box2d().QueryAABB(&cb, box);
    // Topmost first: the smallest z is nearest the camera; ties go to the newest collider.
    std::stable_sort(found.begin(), found.end(), [](Collider* a, Collider* b) {
        const float za = a->gameObject().position().z, zb = b->gameObject().position().z;
        if (za != zb) return za < zb;
        // At equal z the higher serial, meaning the later collider, comes first: serial 9 goes
        // before serial 4.
        return PhysicsWorld::serialOf(*a) > PhysicsWorld::serialOf(*b);
    });
    return found;
}

}  // namespace tl::detail
