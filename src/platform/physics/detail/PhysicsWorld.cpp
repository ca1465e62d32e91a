/*
 * Mirrors the game's colliders and rigidbodies into a Box2D world, sweeps its bodies towards where
 * code put their objects, and writes back where they ended up. Components sit in slot vectors;
 * Box2D user data and the dirty queues refer to them by index, because growth may move the slots
 * themselves. Changes only set a dirty flag and queue an index, and flush() then builds bodies
 * before fixtures, so that each collider can find its carrier. A step with time in it scans for
 * changes, flushes, simulates, writes back, scans overlaps and delivers events, in that order.
 */
#include "platform/physics/detail/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/WorldBounds.h"
#include "platform/physics/detail/Format.h"
#include "platform/physics/detail/OverlapScan.h"
#include "platform/physics/detail/ShapeGeometry.h"

namespace tl::detail {

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Box2D caps a body's travel per step (b2_maxTranslation); a longer hand move takes sub-steps,
// so that a fast body still arrives within the frame (swept all the way, so walls still hold).
constexpr float kMaxStepTravel = 0.9f * b2_maxTranslation;
// Bounds the cost of one frame. A dynamic body moved farther than this many sub-steps can carry it
// stops short, and writeBack() then pulls its object back to the place reached.
constexpr int kMaxSubSteps = 8;

b2BodyType toB2(BodyType t) {
    switch (t) {
        case BodyType::Dynamic: return b2_dynamicBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Static: return b2_staticBody;
    }
    // Reached only by a value outside the enum; it falls back to dynamic, as buildBody() does for
    // an unknown name.
    return b2_dynamicBody;
}

// The point inside the world's bounds nearest p; a coordinate that is not a number becomes 0.
b2Vec2 nearestInside(Vec2 p) {
    const float bound = static_cast<float>(kWorldBound);
    // NaN is tested first because std::clamp would pass it through: its comparisons are all false.
    // An infinity ends on the bound of its sign.
    auto inside = [bound](float v) { return std::isnan(v) ? 0.0f : std::clamp(v, -bound, bound); };
    return {inside(p.x), inside(p.y)};
}

// An object counts as under itself, so a collider on the Rigidbody's own object is found too.
bool isUnder(const GameObject* o, const GameObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// Reuses the slot freed last, else grows the vector. Growth may move the slots, so keep the index
// rather than a reference across a call.
template <class Slot>
std::uint32_t allocate(std::vector<Slot>& slots, std::vector<std::uint32_t>& free) {
    if (!free.empty()) {
        const std::uint32_t i = free.back();
        free.pop_back();
        // Wipes what the former holder left, such as its flags and body index.
        slots[i] = Slot{};
        return i;
    }
    slots.emplace_back();
    return static_cast<std::uint32_t>(slots.size() - 1);
}

}  // namespace

// Gravity is zero: bodies move only by the velocities that simulate() gives them and by contacts.
PhysicsWorld::PhysicsWorld() : world_(b2Vec2(0, 0)) {
    // A default definition is a static body at the origin with angle 0, so fixture coordinates on
    // the ground body are world coordinates.
    b2BodyDef def;
    ground_ = world_.CreateBody(&def);
}

// Components may outlive the world, so their back pointers are cleared. Box2D frees the bodies and
// fixtures itself along with world_.
PhysicsWorld::~PhysicsWorld() {
    for (ColliderSlot& s : colliders_)
        if (s.collider) s.collider->physics_ = nullptr;
    for (BodySlot& b : bodies_)
        if (b.rb) b.rb->physics_ = nullptr;
}

Collider& PhysicsWorld::colliderOf(const b2Fixture& f) const {
    // The user data is the slot index set in buildFixtures(). It stays valid because a collider's
    // fixtures are destroyed before its slot is freed.
    return *colliders_[const_cast<b2Fixture&>(f).GetUserData().pointer].collider;  // Box2D lacks a const getter
}

BodyType PhysicsWorld::bodyTypeOf(const ColliderSlot& s) const {
    return s.body < 0 ? BodyType::Static : bodies_[static_cast<std::size_t>(s.body)].type;
}

// ---- holding colliders and bodies ----

void PhysicsWorld::add(Collider& c) {
    // Adding a collider twice must not give it a second slot.
    if (c.physics_ == this) return;
    const std::uint32_t i = allocate(colliders_, freeColliders_);
    colliders_[i].collider = &c;
    colliders_[i].serial = c.serial_;
    c.physics_ = this;
    c.slot_ = i;
    markDirty(i);
}

void PhysicsWorld::detachCollider(Collider& c) {
    ColliderSlot& s = colliders_[c.slot_];
    // Must come while s.body still names the body that owns these fixtures.
    destroyFixtures(s);
    tracker_.remove(s.serial);
    s.collider = nullptr;
    // The index may still wait in dirtyColliders_. buildFixtures() skips it while the slot is
    // empty; if the slot is reused before the flush, the index is queued twice, and the second
    // visit finds the flag already cleared.
    s.dirty = false;
    freeColliders_.push_back(c.slot_);
    watch_.restructure();
    c.physics_ = nullptr;
}

void PhysicsWorld::remove(Collider& c) {
    // Also the way out for a collider that dropDestroyed() has already detached; its queued exits
    // are then handed out by destroyed().
    if (c.physics_ != this) return;
    detachCollider(c);
    // The object is about to be freed: the other side must hear the end while both exist.
    if (c.gameObject().destroying()) tracker_.deliverPendingFor(c.serial_);
}

void PhysicsWorld::destroyed(Collider& c) { tracker_.deliverPendingFor(c.serial_); }

void PhysicsWorld::drop(Collider& c) {
    if (c.physics_ == this) detachCollider(c);
}

void PhysicsWorld::add(Rigidbody& rb) {
    if (rb.physics_ == this) return;
    const std::uint32_t i = allocate(bodies_, freeBodies_);
    bodies_[i].rb = &rb;
    rb.physics_ = this;
    rb.slot_ = i;
    markBodyDirty(i);
}

void PhysicsWorld::remove(Rigidbody& rb) {
    if (rb.physics_ != this) return;
    BodySlot& b = bodies_[rb.slot_];
    // A body that was never built has no riders, since buildFixtures() only picks carriers with a
    // Box2D body.
    if (b.body) {
        releaseRiders(rb.slot_);
        world_.DestroyBody(b.body);
    }
    // Emptying the slot also makes buildBody() skip an index still queued for it.
    b = BodySlot{};
    freeBodies_.push_back(rb.slot_);
    rb.physics_ = nullptr;
}

// Forgets the fixture pointers without destroying them, so the caller must destroy the body right
// afterwards. The riders are queued and look for a new carrier at the next flush.
void PhysicsWorld::releaseRiders(std::uint32_t bodySlot) {
    for (std::uint32_t i = 0; i < colliders_.size(); ++i) {
        ColliderSlot& s = colliders_[i];
        if (!s.collider || s.body != static_cast<int>(bodySlot)) continue;
        s.fixtures.clear();  // they go with the body
        if (s.solid) ++solidsRevision_;
        s.solid = false;
        // With no carrier and an empty fixture list, a later destroyFixtures() does nothing on the
        // ground body.
        s.body = -1;
        markDirty(i);
    }
}

void PhysicsWorld::markDirty(std::uint32_t i) {
    // The flag keeps an index from being queued again while its rebuild is still pending.
    if (colliders_[i].dirty) return;
    colliders_[i].dirty = true;
    dirtyColliders_.push_back(i);
}

void PhysicsWorld::markBodyDirty(std::uint32_t i) {
    if (bodies_[i].dirty) return;
    bodies_[i].dirty = true;
    dirtyBodies_.push_back(i);
}

// ---- building ----

void PhysicsWorld::flush() {
    // Bodies first: building one queues the colliders that ride on it.
    for (std::size_t k = 0; k < dirtyBodies_.size(); ++k) buildBody(dirtyBodies_[k]);
    dirtyBodies_.clear();
    for (std::size_t k = 0; k < dirtyColliders_.size(); ++k) buildFixtures(dirtyColliders_[k]);
    dirtyColliders_.clear();
}

// Always builds from scratch: an old body is destroyed first, after its riders have let go of
// their fixtures.
void PhysicsWorld::buildBody(std::uint32_t i) {
    BodySlot& b = bodies_[i];
    if (!b.rb || !b.dirty) return;
    b.dirty = false;
    Rigidbody& rb = *b.rb;
    if (b.body) {
        releaseRiders(i);
        world_.DestroyBody(b.body);
    }
    // The raw text is kept even when it is unknown, so scanChanges() sees no difference and the
    // error is logged once per change.
    b.typeName = rb.bodyType;
    if (!parseBodyType(rb.bodyType, b.type)) {
        logError("Rigidbody.bodyType of \"" + rb.gameObject().path() + "\": expected \"dynamic\", \"kinematic\" or "
                 "\"static\", got \"" + rb.bodyType + "\"; taken as \"dynamic\"");
        b.type = BodyType::Dynamic;
    }
    b.freezeRotation = rb.freezeRotation;
    GameObject& o = rb.gameObject();
    // keepInside() turns an object with a non-finite angle back to b.rotation, so that needs a
    // usable value before the call.
    b.rotation = 0;
    keepInside(b, nearestInside(o.position().xy()), "its body starts at ");
    b.rotation = o.rotation();
    b2BodyDef def;
    def.type = toB2(b.type);
    // Read only after keepInside(), which may have moved the object.
    def.position = toB2(o.position().xy());
    def.angle = degToRad(b.rotation);
    def.fixedRotation = b.freezeRotation;
    def.bullet = b.type == BodyType::Dynamic;  // hand moves can be fast; sweep against other bodies too
    def.userData.pointer = i;
    b.body = world_.CreateBody(&def);
    // Colliders below this object may have ridden on the ground or on a body further up; the new
    // body may now be their nearest carrier, so they are queued as well.
    for (std::uint32_t k = 0; k < colliders_.size(); ++k)
        if (colliders_[k].collider && isUnder(&colliders_[k].collider->gameObject(), &o)) markDirty(k);
}

void PhysicsWorld::destroyFixtures(ColliderSlot& s) {
    // A negative index means the fixtures were made on the ground body.
    b2Body* body = s.body < 0 ? ground_ : bodies_[static_cast<std::size_t>(s.body)].body;
    for (b2Fixture* f : s.fixtures) body->DestroyFixture(f);
    s.fixtures.clear();
    if (s.solid) ++solidsRevision_;
    s.solid = false;
}

void PhysicsWorld::buildFixtures(std::uint32_t i) {
    ColliderSlot& s = colliders_[i];
    if (!s.collider || !s.dirty) return;
    s.dirty = false;
    // Has to run before s.body is chosen anew below, since the old value tells which body owns the
    // old fixtures.
    destroyFixtures(s);
    Collider& c = *s.collider;

    // The nearest held Rigidbody of the object or its parents carries the collider.
    s.body = -1;
    const GameObject* bodyObject = nullptr;
    // The search starts at the collider's own object and stops at the first match. A Rigidbody
    // without a built body in this world is passed over.
    for (const GameObject* o = &c.gameObject(); o && !bodyObject; o = o->parent())
        if (const Rigidbody* rb = o->getComponent<Rigidbody>(); rb && rb->physics_ == this && bodies_[rb->slot_].body) {
            s.body = static_cast<int>(rb->slot_);
            bodyObject = o;
        }
    b2Body* body = s.body < 0 ? ground_ : bodies_[static_cast<std::size_t>(s.body)].body;
    // With a carrier, the pieces are placed relative to its object's transform, not to the Box2D
    // body, which may still lag behind until simulate(). Without one, the identity frame gives
    // world coordinates.
    const ShapeFrame frame = bodyObject ? ShapeFrame(c.gameObject(), bodyObject->position().xy(), bodyObject->rotation())
                                        : ShapeFrame(c.gameObject(), {0, 0}, 0);
    s.built.capture(c, bodyObject);  // also on an error, which then shows once per change
    watch_.restructure();

    std::vector<ShapePiece> pieces;
    std::string error = bodyObject ? std::string() : checkStaticPlace(c);
    if (error.empty()) error = buildPieces(c, frame, pieces);
    if (!error.empty()) {
        // The collider keeps its slot but has no fixtures. It is tried again once its snapshot no
        // longer matches or its carrier changes.
        logError(error);
        return;
    }
    std::vector<Collider::LayerProblem> layerProblems;
    const CollisionFilter filter = c.filter(&layerProblems);
    for (const auto& p : layerProblems)
        logError(p.field + " of \"" + c.gameObject().path() + "\": " + p.message + "; it is left out (a collider on no "
                 "known layer is on \"default\")");
    for (const ShapePiece& p : pieces) {
        b2CircleShape circle;
        b2PolygonShape polygon;
        b2FixtureDef def;
        if (p.circle) {
            circle.m_p = toB2(p.center);
            circle.m_radius = p.radius;
            def.shape = &circle;
        } else {
            std::vector<b2Vec2> pts;
            for (Vec2 v : p.points) pts.push_back(toB2(v));
            polygon.Set(pts.data(), static_cast<int32>(pts.size()));
            def.shape = &polygon;
        }
        def.density = 1;
        def.friction = 0;  // sliding along walls
        def.restitution = 0;
        def.isSensor = c.isTrigger;
        def.filter.categoryBits = filter.category;
        def.filter.maskBits = filter.mask;
        def.userData.pointer = i;
        // CreateFixture clones the shape, so circle and polygon may be locals.
        s.fixtures.push_back(body->CreateFixture(&def));
    }
    // Needs s.body to be settled, as bodyTypeOf() reads it. Triggers and colliders on moving
    // bodies do not count as static solids. A rebuilt solid raises the revision twice, once when
    // freed and once here.
    s.solid = !c.isTrigger && bodyTypeOf(s) == BodyType::Static;
    if (s.solid) ++solidsRevision_;
}

// ---- the physics phase ----

void PhysicsWorld::step(float dt) {
    // Written this way so that a NaN dt also takes this branch, like zero and negative ones.
    // Fixtures are refreshed, but nothing moves and no contacts are scanned.
    if (!(dt > 0)) {
        scanChanges(false);
        flush();
        return;
    }
    scanChanges(true);
    flush();
    simulate(dt);
    writeBack();
    // Comes after writeBack(), which puts kinematic bodies exactly on their targets, so overlaps
    // are measured at the final places.
    scanOverlaps();
    // An object destroyed by one of these callbacks hears its exits as it is freed, at the
    // end of this frame (see remove).
    tracker_.deliverPending();
}

void PhysicsWorld::scanChanges(bool dropDestroying) {
    if (dropDestroying) dropDestroyed();
    for (std::uint32_t i : watch_.due(colliders_)) {
        const ColliderSlot& s = colliders_[i];
        // A collider that is already dirty gets rebuilt anyway, so comparing its snapshot would be
        // wasted work.
        if (!s.collider || s.dirty || s.built.matches(*s.collider)) continue;
        markDirty(i);
        watch_.changed(i);
    }
    for (std::uint32_t i = 0; i < bodies_.size(); ++i) {
        BodySlot& b = bodies_[i];
        if (!b.rb || !b.body) continue;
        // A new type needs a new body, while a changed freezeRotation is applied to the existing
        // one below.
        if (b.rb->bodyType != b.typeName) markBodyDirty(i);
        if (b.rb->freezeRotation != b.freezeRotation) {
            b.freezeRotation = b.rb->freezeRotation;
            b.body->SetFixedRotation(b.freezeRotation);
        }
    }
}

void PhysicsWorld::dropDestroyed() {
    // Gone from look-ups at once, so its contacts end in this physics phase. Only touching
    // colliders matter here: new contacts skip such objects, and the rest go at the frame's end.
    std::vector<Collider*> gone;
    for (const Touch& t : tracker_.touches())
        for (Collider* c : {t.a, t.b})
            if (c->gameObject().destroying() && std::find(gone.begin(), gone.end(), c) == gone.end()) gone.push_back(c);
    // Detaching waits until the loop over the touches is done, as it calls into the tracker. Each
    // collider is listed once: a second detach would put its slot on the free list twice and hand
    // it to two colliders.
    for (Collider* c : gone) detachCollider(*c);
}

// Aims each moving body at its object's place and lets Box2D sweep it there, so walls can stop it.
// Static bodies and rotations are set directly, without a sweep.
void PhysicsWorld::simulate(float dt) {
    float farthest = 0;
    for (BodySlot& b : bodies_) {
        if (!b.body) continue;
        keepInside(b, b.body->GetPosition(), "the move is refused and it stays at ");
        const GameObject& o = b.rb->gameObject();
        const Vec3 p = o.position();
        const float rotation = o.rotation();
        const bool isStatic = b.type == BodyType::Static;
        b.target = toB2(p.xy());
        if (rotation != b.rotation) {
            b.rotation = rotation;
            // Turns the body where it stands; the change of place is left to the sweep.
            b.body->SetTransform(b.body->GetPosition(), degToRad(rotation));
            if (isStatic) ++solidsRevision_;
        }
        if (isStatic) {
            if (b.target != b.body->GetPosition()) {
                b.body->SetTransform(b.target, b.body->GetAngle());
                ++solidsRevision_;
            }
            continue;
        }
        // The transform is the authority: a body moves only as far as code moved it.
        b.body->SetAngularVelocity(0);
        farthest = std::max(farthest, (b.target - b.body->GetPosition()).Length());
    }
    // A longest move of 2.5 * kMaxStepTravel takes 3 sub-steps. The lower limit of 1 keeps the
    // world stepping when nothing moved.
    const int subSteps = std::clamp(static_cast<int>(std::ceil(farthest / kMaxStepTravel)), 1, kMaxSubSteps);
    const float h = dt / static_cast<float>(subSteps);
    for (int k = 0; k < subSteps; ++k) {
        // The speed is worked out again from the time left. With dt 0.06, 3 sub-steps and 6 units
        // to go, left is 0.06, 0.04 and 0.02, and a free body moves at 100 throughout, 2 units
        // each time. One held up early gets a higher speed to catch up.
        const float left = dt - h * static_cast<float>(k);
        for (BodySlot& b : bodies_)
            if (b.body && b.type != BodyType::Static)
                b.body->SetLinearVelocity((1.0f / left) * (b.target - b.body->GetPosition()));
        world_.Step(h, kVelocityIterations, kPositionIterations);
    }
}

bool PhysicsWorld::keepInside(BodySlot& b, b2Vec2 standing, const char* outcome) {
    GameObject& o = b.rb->gameObject();
    const Vec3 p = o.position();
    const float turn = o.rotation();
    const bool placed = insideWorld(p.x, p.y), turned = std::isfinite(turn);
    if (placed && turned) return true;
    // When both place and angle are bad, the message names only the place, but both are put right
    // below.
    const std::string what = placed ? "was turned to " + formatNumber(turn) + " degrees, which is not a finite angle"
                                    : "was moved to " + outsideWorldReason(p.x, p.y);
    logError("Rigidbody of \"" + o.path() + "\": its object " + what + "; " + outcome + formatVec(fromB2(standing)));
    // Physics works in the plane, so a finite z is kept as it was.
    if (!placed) o.setPosition({standing.x, standing.y, std::isfinite(p.z) ? p.z : 0.0f});
    if (!turned) o.setRotation(b.rotation);
    return false;
}

void PhysicsWorld::writeBack() {
    for (BodySlot& b : bodies_) {
        if (!b.body || b.type == BodyType::Static) continue;
        if (b.type == BodyType::Kinematic) {
            // Exactly where its transform says, whatever the step's rounding.
            if (b.body->GetPosition() != b.target) b.body->SetTransform(b.target, b.body->GetAngle());
            continue;
        }
        GameObject& o = b.rb->gameObject();
        const b2Vec2 at = b.body->GetPosition();
        // A dynamic body that was blocked or pushed aside takes its object along; one exactly on
        // target leaves the transform untouched.
        if (at != b.target) o.setPosition({at.x, at.y, o.position().z});
        if (!b.freezeRotation) {
            const float turned = radToDeg(b.body->GetAngle());
            // The tolerance absorbs the rounding of degrees to radians and back, which would
            // otherwise rewrite the rotation without any real turn.
            if (std::fabs(turned - b.rotation) > 1e-3f) {
                o.setRotation(turned);
                // Read back from the object rather than taken from turned, because simulate()
                // compares exactly and would mistake a rounding difference for a turn made by
                // code.
                b.rotation = o.rotation();
            }
        }
    }
}

void PhysicsWorld::scanOverlaps() {
    watch_.clearNear();
    OverlapScan scan(*this, tracker_, watch_);
    scan.contacts();
    // Box2D makes no contacts between two bodies when neither is dynamic, so kinematic bodies need
    // a scan of their own. finishScan() must wait until both passes are through.
    for (const BodySlot& b : bodies_)
        if (b.body && b.type == BodyType::Kinematic) scan.kinematic(*b.body);
    tracker_.finishScan();
}

}  // namespace tl::detail
