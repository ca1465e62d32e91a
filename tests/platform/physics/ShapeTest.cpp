// Collider shapes: transforms, offsets, outlines, bodies they ride on, bad data, registration.
#include <cmath>
#include <ostream>

#include "PhysicsFixture.h"
#include "platform/core/Registry.h"

namespace tl::test {
namespace {

// Builds colliders from sizes, points and transforms and probes single points just inside and just
// outside the edges they should have. solidAt is true for a point under any collider, triggers
// included. A new collider can be probed straight away, while the tests that edit one already
// built run a step before they probe again. The later tests feed in bad values and expect one
// clear error, and then look up the types by name in the registry.
class Shapes : public PhysicsTest {
protected:
    bool solidAt(Vec2 p) { return !physics().overlapPoint(p).empty(); }
};

TEST_F(Shapes, TheObjectsScaleRotationAndTheOffsetShapeTheCollider) {
    GameObject& parent = object("parent", {10, 0});
    parent.transform().scale = {2, 2, 1};
    GameObject& o = object("box", {10, 0}, &parent);
    o.transform().rotation = 90;
    auto& b = box(o, {2, 0.5f}, false);  // 2 wide, 0.5 high; turned upright, then doubled
    b.offset = {1, 0};                   // along the box's own x, so up in the world, times 2
    // The box ends up 0.5 * 2 = 1 wide and 2 * 2 = 4 high, and its offset of 1 becomes 2 units up.
    // It covers x 9.5 to 10.5 and y 0 to 4, and the probes sit just either side of those edges.
    EXPECT_TRUE(solidAt({10, 3.9f}));
    EXPECT_TRUE(solidAt({10.4f, 2}));
    EXPECT_FALSE(solidAt({10, 4.1f}));
    EXPECT_FALSE(solidAt({10.6f, 2}));
    EXPECT_FALSE(solidAt({12, 0})) << "not lying flat";

    auto& circle = object("circle", {0, 0}).addComponent<CircleCollider>();
    circle.radius = 0.5f;
    circle.gameObject().transform().scale = {1, 3, 1};  // the larger axis scales the radius
    // The radius becomes 0.5 * 3 = 1.5. Probing along x, whose own scale is 1, shows that the
    // shape stays a circle and does not turn into an ellipse.
    EXPECT_TRUE(solidAt({1.45f, 0}));
    EXPECT_FALSE(solidAt({1.55f, 0}));
}

// A Box2D polygon is convex and holds at most eight points, so neither the L nor the 12-point
// outline fits into a single one. The probes check that the outline survives being built from
// several.
TEST_F(Shapes, ConcaveAndManyPointedOutlinesKeepTheirShape) {
    auto& l = object("L", {0, 0}).addComponent<PolygonCollider>();
    l.points = {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};  // an L
    EXPECT_TRUE(solidAt({2.5f, 0.5f}));
    EXPECT_TRUE(solidAt({0.5f, 2.5f}));
    EXPECT_FALSE(solidAt({2, 2})) << "the notch stays open";

    auto& round = object("round", {10, 0}).addComponent<PolygonCollider>();
    // Counting down makes the angle fall by 30 degrees per point, which gives the clockwise order.
    // The points lie 2 units from (10, 0), so (11.9, 1.9), about 2.7 away, is outside.
    for (int i = 12; i > 0; --i)  // clockwise, 12 points
        round.points.push_back({2 * std::cos(kPi * static_cast<float>(i) / 6), 2 * std::sin(kPi * static_cast<float>(i) / 6)});
    EXPECT_TRUE(solidAt({11.8f, 0}));
    EXPECT_TRUE(solidAt({10, -1.8f}));
    EXPECT_FALSE(solidAt({11.9f, 1.9f}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(Shapes, AChildColliderRidesOnItsParentsBodyAndNeverTouchesIt) {
    GameObject& player = mover("player", {0, 0}, "dynamic");
    GameObject& flash = object("flash", {1, 0}, &player);
    logged(flash);
    box(flash, {1, 1}, true);
    for (int i = 0; i < 10; ++i) walk(player, {0.5f, 0});
    // Ten moves of 0.5 take the player to x = 5, and the child, 1 unit ahead of it, now covers 5.5
    // to 6.5.
    EXPECT_TRUE(solidAt({6, 0})) << "the flash area moved along";
    EXPECT_FALSE(solidAt({1, 0}));
    EXPECT_TRUE(lines.empty()) << "colliders on one body do not touch";

    // Moved by hand relative to the body, the child's shape follows.
    flash.transform().position = {-1, 0, 0};
    world.step(kFrame);
    // The player still stands at 5, so a local position of -1 puts the box at 4 and frees the old
    // place at 6.
    EXPECT_TRUE(solidAt({4, 0}));
    EXPECT_FALSE(solidAt({6, 0}));
}

// One faulty collider: make adds it to an empty object, and message is a part of the error it must
// cause. The name becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores.
struct BadShape {
    const char* name;
    std::function<void(GameObject&)> make;
    const char* message;  // expected in the error, after the object's path
};
// GoogleTest finds this through the argument's namespace and prints the name; otherwise it would
// show the case as raw bytes.
void PrintTo(const BadShape& c, std::ostream* os) { *os << c.name; }


class BadShapes : public Shapes, public ::testing::WithParamInterface<BadShape> {};

TEST_P(BadShapes, AreReportedWithTheObjectAndFieldAndBuiltOnceFixed) {
    GameObject& parent = object("level", {0, 0});
    GameObject& o = object("thing", {0, 0}, &parent);
    GetParam().make(o);
    // The point lies inside every repaired shape further down, so the same probe serves before and
    // after. The error is expected right after this query, before a step has run.
    EXPECT_FALSE(solidAt({0.2f, 0.2f}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"level/thing\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(GetParam().message), std::string::npos) << errors[0];
    world.step(kFrame);
    EXPECT_EQ(errors.size(), 1u) << "reported once, not every step";

    // Nothing was lost: the same collider, fixed, takes its shape.
    Collider* c = o.getComponent<Collider>();
    // Only the cast that fits the collider's real type gives a pointer, so each case repairs its
    // own kind.
    if (auto* b = dynamic_cast<BoxCollider*>(c)) b->size = {1, 1};
    if (auto* r = dynamic_cast<CircleCollider*>(c)) r->radius = 1;
    if (auto* p = dynamic_cast<PolygonCollider*>(c)) p->points = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Some cases spoil the object's scale or position instead of the collider, so both are put
    // right for all of them.
    o.transform().scale = {1, 1, 1};
    o.setPosition({0, 0, 0});
    world.step(kFrame);
    EXPECT_TRUE(solidAt({0.2f, 0.2f}));
}

// Each message is searched for inside the error, so a short part is enough. In the crossing
// outline, the edge from (0, 0) to (1, 1) cuts the one from (1, 0) to (0, 1). Points are counted
// from 0, so "points 1 and 2" are (1, 0) and (1, 0.001). The last argument names each test after
// its case.
INSTANTIATE_TEST_SUITE_P(
    Physics, BadShapes,
    ::testing::Values(
        BadShape{"FlatBox", [](GameObject& o) { o.addComponent<BoxCollider>().size = {0, 1}; },
                 "BoxCollider.size of \"level/thing\": expected a width and height above 0, got (0, 1)"},
        BadShape{"NegativeRadius", [](GameObject& o) { o.addComponent<CircleCollider>().radius = -1; },
                 "CircleCollider.radius"},
        BadShape{"ScaledToNothing", [](GameObject& o) { o.transform().scale = {0, 1, 1}; o.addComponent<BoxCollider>(); },
                 "after scaling"},
        BadShape{"TwoPoints", [](GameObject& o) { o.addComponent<PolygonCollider>().points = {{0, 0}, {1, 0}}; },
                 "expected at least 3 points, got 2"},
        BadShape{"CrossingOutline",
                 [](GameObject& o) { o.addComponent<PolygonCollider>().points = {{0, 0}, {1, 1}, {1, 0}, {0, 1}}; },
                 "crosses itself"},
        BadShape{"PointsOnOnePlace",
                 [](GameObject& o) { o.addComponent<PolygonCollider>().points = {{0, 0}, {1, 0}, {1, 0.001f}, {0, 1}}; },
                 "points 1 and 2 lie closer"},
        BadShape{"NotANumber",
                 [](GameObject& o) { o.addComponent<PolygonCollider>().points = {{0, 0}, {NAN, 0}, {0, 1}}; },
                 "point 1 is not a number"},
        BadShape{"BeyondTheWorld", [](GameObject& o) { o.setPosition({0, 3e8f, 0}); o.addComponent<BoxCollider>(); },
                 "BoxCollider of \"level/thing\": its object stands at (0, 3e+08), beyond the world's bounds"},
        BadShape{"AtInfinity", [](GameObject& o) { o.setPosition({INFINITY, 0, 0}); o.addComponent<CircleCollider>(); },
                 "which is not a finite place; it is left out until moved back inside"},
        BadShape{"ScaledPastTheWorld", [](GameObject& o) { o.transform().scale = {1e30f, 1, 1}; o.addComponent<BoxCollider>(); },
                 "does not fit inside the world's bounds (after scaling)"},
        BadShape{"ScaledToNoNumber", [](GameObject& o) { o.transform().scale = {NAN, 1, 1}; o.addComponent<CircleCollider>(); },
                 "does not fit inside the world's bounds (after scaling)"}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(Shapes, AnUnknownBodyTypeIsReportedAndTakenAsDynamic) {
    GameObject& o = mover("crate", {0, 0}, "dinamic");
    wall("wall", {2, 0}, {1, 4});
    // Gives the body its start at the origin before the jump. The move of 5 would end beyond the
    // wall, whose face is at 1.5, so ending short of it shows that the body is treated as dynamic.
    world.step(kFrame);
    walk(o, {5, 0});
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Rigidbody.bodyType of \"crate\""), std::string::npos) << errors[0];
    EXPECT_LT(o.position().x, 1.5f) << "a dynamic body: stopped by the wall";
}

TEST_F(Shapes, SceneDataSeesEveryFieldByNameBaseFieldsIncluded) {
    const Registry& r = Registry::instance();
    struct Case {
        const char* type;
        std::vector<const char*> fields;
    };
    for (const Case& c : {Case{"BoxCollider", {"offset", "isTrigger", "size"}}, Case{"CircleCollider", {"offset", "radius"}},
                          Case{"PolygonCollider", {"isTrigger", "points"}}, Case{"Rigidbody", {"bodyType", "freezeRotation"}}}) {
        const TypeInfo* t = r.find(c.type);
        ASSERT_NE(t, nullptr) << c.type;
        // offset and isTrigger must be found through the derived type's own entry, since scene
        // data names only that type.
        for (const char* f : c.fields) EXPECT_NE(t->field(f), nullptr) << c.type << "." << f;
    }
    // A collider made by name from data is the exact kind game code tests for.
    auto made = r.find("CircleCollider")->create();
    // Only borrows the object, which made goes on owning.
    auto* circle = dynamic_cast<CircleCollider*>(made.get());
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->kind(), ColliderKind::Circle);
}

}  // namespace
}  // namespace tl::test
