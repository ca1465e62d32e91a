// World transforms compose down the hierarchy, and reparenting keeps the world place.
#include <gtest/gtest.h>

#include "platform/core/World.h"

namespace tl {
namespace {

// Checks how local position, rotation and scale combine with those of the parent, and how the
// world-space setters and setParent() work back to local values. Each test builds a small
// hierarchy and compares world results with worked numbers, positions within a small tolerance.
// The last one makes sure that the tree cannot be turned into a loop.
void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, ComposesPositionRotationAndScale) {
    World w;
    GameObject& parent = w.createObject("p");
    parent.transform().position = {10, 0, 0};
    parent.transform().rotation = 90;
    parent.transform().scale = {2, 2, 1};
    GameObject& child = w.createObject("c", &parent);
    child.transform().position = {1, 0, 0};
    child.transform().rotation = 45;

    // Scale comes first, then rotation, then position: (1, 0) doubles to (2, 0), turns by 90
    // degrees to (0, 2) and moves by (10, 0) to (10, 2).
    expectNear(child.position(), {10, 2, 0});
    EXPECT_FLOAT_EQ(child.rotation(), 135);
    expectNear(child.lossyScale(), {2, 2, 1});

    // The setter takes a world position, so the parent's transform has to be undone; the local
    // position becomes (0, 5).
    child.setPosition({0, 0, 0});
    expectNear(child.position(), {0, 0, 0});
    child.setRotation(0);
    // World rotation 0 under a parent at 90 needs a local -90.
    EXPECT_FLOAT_EQ(child.transform().rotation, -90);
}

TEST(Transform, ReparentingKeepsTheWorldPlaceAndTheChildOrder) {
    World w;
    GameObject& a = w.createObject("a");
    a.transform().position = {5, 5, 0};
    GameObject& b = w.createObject("b");
    b.transform().position = {1, 2, 0};
    GameObject& first = w.createObject("first", &a);
    GameObject& second = w.createObject("second", &a);
    // To stay at (1, 2) under a parent at (5, 5), the local position changes to (-4, -3); b joins
    // behind the existing children.
    b.setParent(&a);
    expectNear(b.position(), {1, 2, 0});
    EXPECT_EQ(a.child(0), &first);
    EXPECT_EQ(a.child(1), &second);
    EXPECT_EQ(a.child(2), &b);
    EXPECT_EQ(b.path(), "a/b");
    b.setParent(nullptr);
    expectNear(b.position(), {1, 2, 0});
}

TEST(Transform, AnObjectCannotBecomeItsOwnDescendant) {
    World w;
    GameObject& a = w.createObject("a");
    GameObject& b = w.createObject("b", &a);
    a.setParent(&b);
    // The request is ignored as a whole: a stays a root and b stays its child.
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
}

}  // namespace
}  // namespace tl
