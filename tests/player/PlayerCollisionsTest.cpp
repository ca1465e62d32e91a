// The lantern's ray with its markers, the damage cool-down, and the flash.
#include "PlayerFixture.h"
#include "platform/physics/BoxCollider.h"

namespace tl::test {
namespace {

using Lantern = PlayerFixture;

// A tagged 1 by 1 box whose marker must stay its first child, since the tests read it as child(0).
// The marker starts hidden, so a visible one was switched on by the lantern's ray.
GameObject& prop(World& w, const char* name, Vec3 at) {
    GameObject& o = w.createObject(name);
    o.setTag("Prop");
    o.transform().position = at;
    o.addComponent<BoxCollider>().size = {1, 1};
    GameObject& marker = w.createObject("Marker", &o);
    marker.setActive(false);
    return o;
}

TEST_F(Lantern, TheRayShowsTheMarkerOfAPropWithinSevenUnitsInFront) {
    struct Case {
        Vec3 at;
        bool shown;
    } cases[] = {{{6, 0, 0}, true}, {{8, 0, 0}, false}, {{-4, 0, 0}, false}, {{0, 4, 0}, false}};
    for (auto c : cases) {
        load();
        GameObject& p = prop(world, "Vase", c.at);
        run(0.1f);
        EXPECT_EQ(p.child(0)->activeSelf(), c.shown) << c.at.x << "," << c.at.y;
    }
}

TEST_F(Lantern, ANearerColliderHidesThePropAndTheMarkerGoesWhenTheRayLeaves) {
    load();
    GameObject& vase = prop(world, "Vase", {5, 0, 0});
    run(0.1f);
    // Without this the final check would prove nothing, as the marker is also hidden before the
    // ray finds it.
    ASSERT_TRUE(vase.child(0)->activeSelf());
    GameObject& wall = world.createObject("Wall");
    wall.transform().position = {2, 0, 0};
    // The wall covers x from 1.5 to 2.5 and y from -1.5 to 1.5, across the ray and well before the
    // vase's near face at 4.5.
    wall.addComponent<BoxCollider>().size = {1, 3};
    run(0.1f);
    EXPECT_FALSE(vase.child(0)->activeSelf());
}

TEST_F(Lantern, WithoutOilTheRayStopsAndAShownMarkerStays) {
    load();
    GameObject& vase = prop(world, "Vase", {5, 0, 0});
    run(0.1f);
    canvas->oilAmount = 0;
    // The vase moves far off the ray's line, which would hide its marker if the ray were still
    // cast.
    vase.transform().position = {5, 10, 0};
    run(0.1f);
    EXPECT_TRUE(vase.child(0)->activeSelf());
}

TEST_F(Lantern, DamageCoolDownRestoresAfterItsTime) {
    load();
    collisions->canTakeDmg = false;
    // The flag must still be down at 0.9 s and up again at 1.05 s, which encloses a cool-down of
    // one second.
    run(0.9f);
    EXPECT_FALSE(collisions->canTakeDmg);
    run(0.15f);
    EXPECT_TRUE(collisions->canTakeDmg);
}

TEST_F(Lantern, FlashCostsOilOpensTheAreaForAFifthOfASecondAndRearmsAfterTwo) {
    load();
    run(0.05f);
    PolygonCollider& area = *flash->flashCol;
    EXPECT_FALSE(area.enabled());
    const float oil = canvas->oilAmount;
    flash->FlashBut();
    EXPECT_TRUE(area.enabled());
    EXPECT_TRUE(flash->flashLight1->activeSelf());
    EXPECT_FLOAT_EQ(canvas->oilAmount, oil - 5);
    run(0.25f);
    EXPECT_FALSE(area.enabled());
    EXPECT_FALSE(flash->flashLight2->activeSelf());
    run(0.75f);
    // This refused press at 1 s must not restart the wait either: the next one comes at 2.05 s
    // after the first flash and has to fire.
    flash->FlashBut();
    EXPECT_FALSE(area.enabled()) << "a press 1 s after a flash does nothing";
    run(1.05f);
    flash->FlashBut();
    EXPECT_TRUE(area.enabled());
}

TEST_F(Lantern, FlashNeedsItsOilAndMayEmptyTheLantern) {
    struct Case {
        float oil;
        bool fires;
    } cases[] = {{4.5f, false}, {5, true}};
    for (auto c : cases) {
        adjust = [&](PlayerFixture& f) { f.canvas->oilAmount = c.oil; };
        load();
        run(0.05f);
        flash->FlashBut();
        EXPECT_EQ(flash->flashCol->enabled(), c.fires);
        EXPECT_EQ(flash->armed(), !c.fires);
    }
    run(0.5f);  // a flicker under way ends first
    EXPECT_FALSE(lantern->activeSelf()) << "no oil left: the lantern is out";
}

}  // namespace
}  // namespace tl::test
