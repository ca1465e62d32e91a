// Ray casts, point queries and taps.
#include "PhysicsFixture.h"

namespace tl::test {
namespace {

// Casts rays, asks for the colliders under a point and sends taps, against small scenes whose hits
// can be worked out by hand. Rays sets three boxes in a row along x, and Taps stacks panels on one
// spot, where a lower z lies on top. Only one test steps the world, so the other queries have to
// see colliders just added, disabled or destroyed without a step. A mask is a set of bits in which
// 1 << n picks layer n.
class Rays : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        // Along +x from the origin: a trigger on layer 2 at 1.5, a wall on layer 1 at 2.5,
        // another wall on layer 1 at 4.5.
        trigger("zone", {2, 0}).gameObject().setLayer(2);
        wall("near", {3, 0}, {1, 1}).gameObject().setLayer(1);
        wall("far", {5, 0}, {1, 1}).gameObject().setLayer(1);
    }
    // A miss converts to false, so the collider is read only after a hit.
    std::string hitName(const RaycastHit& h) { return h ? h.collider->gameObject().name() : "nothing"; }
};

TEST_F(Rays, TheNearestColliderOnTheMaskCountsTriggersIncluded) {
    struct Case {
        int mask;
        float distance;
        const char* hit;
        float at;
    };
    // The two short rays test the reach: 2 ends before the near wall's face at 2.5, while 1.6 just
    // gets to the zone's face at 1.5.
    for (Case c : {Case{kAllLayers, 10, "zone", 1.5f}, Case{1 << 1, 10, "near", 2.5f}, Case{1 << 2, 10, "zone", 1.5f},
                   Case{1 << 3, 10, "nothing", 0}, Case{1 << 1, 2, "nothing", 0}, Case{kAllLayers, 1.6f, "zone", 1.5f}}) {
        SCOPED_TRACE(testing::Message() << "mask " << c.mask << " distance " << c.distance);
        // The direction has length 3, yet the distances still come out in world units, so it gives
        // only the heading.
        const RaycastHit h = physics().raycast({0, 0}, {3, 0}, c.distance, c.mask);
        EXPECT_EQ(hitName(h), c.hit);
        if (!h) continue;
        EXPECT_NEAR(h.distance, c.at, 1e-4f);
        EXPECT_NEAR(h.point.x, c.at, 1e-4f);
        EXPECT_EQ(h.normal, (Vec2{-1, 0}));
    }
}

TEST_F(Rays, RaycastAllListsEachColliderOnceNearestFirst) {
    std::vector<std::string> names;
    for (const RaycastHit& h : physics().raycastAll({0, 0}, {1, 0}, 10)) names.push_back(hitName(h));
    EXPECT_EQ(names, (std::vector<std::string>{"zone", "near", "far"}));
}

TEST_F(Rays, ARayIgnoresTheColliderItStartsInAndObjectsBeingDestroyed) {
    // The ray starts at the zone's centre, so the zone is skipped and the near wall, whose face is
    // at 2.5, comes first.
    EXPECT_EQ(hitName(physics().raycast({2, 0}, {1, 0}, 10)), "near") << "started inside the zone";
    world.destroy(*world.find("near"));
    // No step has run since destroy(), so the near wall must be passed over at once. The mask
    // keeps the zone on layer 2 out of the answer.
    EXPECT_EQ(hitName(physics().raycast({0, 0}, {1, 0}, 10, 1 << 1)), "far");
}

TEST_F(Rays, BadRayInputIsReportedAndHitsNothing) {
    EXPECT_FALSE(physics().raycast({0, 0}, {0, 0}, 10));
    EXPECT_FALSE(physics().raycast({0, 0}, {1, 0}, -1));
    EXPECT_FALSE(physics().raycast({0, 0}, {1, 0}, 0)) << "a ray of no length hits nothing, quietly";
    // Three bad or empty rays, but only two errors: a zero direction and a negative distance are
    // reported, a distance of 0 is not.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("direction is zero"), std::string::npos);
    EXPECT_NE(errors[1].find("distance -1"), std::string::npos);
}

TEST_F(Rays, ARayHitsAColliderEnabledThisFrameAndMissesOneJustDisabled) {
    // Spans 0.75 to 1.25, in front of the zone's face at 1.5, so it is the first hit for as long
    // as it is enabled.
    BoxCollider& late = wall("late", {1, 0}, {0.5f, 0.5f});
    EXPECT_EQ(hitName(physics().raycast({0, 0}, {1, 0}, 10)), "late");
    late.setEnabled(false);
    EXPECT_EQ(hitName(physics().raycast({0, 0}, {1, 0}, 10)), "zone");
}

class Taps : public PhysicsTest {
protected:
    BoxCollider& panel(const std::string& name, float z) {
        BoxCollider& b = trigger(name, {0, 0}, {2, 2});
        b.gameObject().setPosition({0, 0, z});
        return b;
    }
};

TEST_F(Taps, ATapGoesToTheTopmostEnabledColliderUnderThePoint) {
    panel("back", 0);
    BoxCollider& front = panel("front", -1);
    BoxCollider& newer = panel("newer", -1);  // same z as front, created later
    // Each tap is followed by taking away the collider that got it, first by disabling the
    // component, then by deactivating the object, so the next tap falls through to the panel
    // below. With equal z the newer one wins.
    EXPECT_TRUE(physics().tapAt({0.5f, 0.5f}));
    newer.setEnabled(false);
    physics().tapAt({0.5f, 0.5f});
    front.gameObject().setActive(false);
    physics().tapAt({0.5f, 0.5f});
    EXPECT_FALSE(physics().tapAt({3, 3})) << "nothing there";
    EXPECT_EQ(lines, (Lines{"tap newer", "tap front", "tap back"}));
}

TEST_F(Taps, EveryComponentOfTheObjectHearsTheTapAlsoWhilePaused) {
    BoxCollider& b = panel("lever", 0);
    logged(b.gameObject()).setEnabled(false);  // a second listener, disabled
    world.clock().setTimeScale(0);
    world.step(kFrame);
    physics().tapAt({0, 0});
    // Both logs write to the same journal, so two equal lines show that the disabled listener
    // heard the tap as well, with time standing still.
    EXPECT_EQ(lines, (Lines{"tap lever", "tap lever"}));
}

TEST_F(Taps, OverlapPointHonoursTheMaskAndOrdersTopmostFirst) {
    panel("back", 0).gameObject().setLayer(3);
    panel("front", -2);
    std::vector<std::string> names;
    for (Collider* c : physics().overlapPoint({0, 0})) names.push_back(c->gameObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"front", "back"}));
    // The front panel covers the point too, but it is not on layer 3 and so does not hide the one
    // behind it from this query.
    const auto onLayer3 = physics().overlapPoint({0, 0}, 1 << 3);
    ASSERT_EQ(onLayer3.size(), 1u);
    EXPECT_EQ(onLayer3[0]->gameObject().name(), "back");
}

}  // namespace
}  // namespace tl::test
