// Treasures: the glide to the player, the trailing offsets, and taking a treasure (once, from
// its own animation) with what each take opens, releases and shows.
#include "ChamberFixture.h"

namespace tl::test {
namespace {

using Treasures = ChamberTest;

TEST_F(Treasures, GlideOneFrameTowardsAPointAboveThePlayerWithTheFactorClamped) {
    struct Case {
        // The fraction is speed times the frame time, held between 0 and 1. At 60 frames a second,
        // 6 gives 0.1, 1000 would give about 16.7 and is cut to 1, and -5 is raised to 0.
        float speed, fraction;
    } cases[] = {{6, 0.1f}, {1000, 1}, {-5, 0}};
    for (auto k : cases) {
        SCOPED_TRACE(k.speed);
        for (GameObject* o : world.roots()) world.destroy(*o);
        world.endFrame();
        makePlayer({3, 4});
        makeChamber({{}, {}, {}, {}});
        chamber->tutorial = true;  // nothing dealt: only the treasure moves
        GameObject& t = world.instantiate(*chamber->treasure1.root, {0, 0, 7}, 0);
        t.getComponent<Treasure>()->speed = k.speed;
        world.step(kFrame);
        const Vec3 p = t.position();
        // The target is (3, 5), one unit above the player at (3, 4). Factors 1 and 0 must give
        // exact results, while 0.1 needs a tolerance for rounding: 0.1 of the way is (0.3, 0.5).
        if (k.fraction == 1 || k.fraction == 0) {
            EXPECT_EQ(p, (Vec3{3 * k.fraction, 5 * k.fraction, 7})) << "exactly on its target, or still";
        } else {
            EXPECT_NEAR(p.x, 0.3f, 1e-5f);
            EXPECT_NEAR(p.y, 0.5f, 1e-5f);
            EXPECT_EQ(p.z, 7) << "before it is taken it keeps its own height";
        }
    }
}

TEST_F(Treasures, ATakenTreasureTrailsThePlayerWithAnOffsetFirstDrawnAfterThreeSecondsThenEveryTwo) {
    makePlayer({3, 4});
    makeChamber({{}, {}, {}, {}});
    GameObject& t = world.instantiate(*chamber->treasure1.root, {0, 0, 7}, 0);
    Treasure& treasure = *t.getComponent<Treasure>();
    world.step(kFrame);
    treasure.Collect();
    // The moments of the offset changes are measured from here, right after the take.
    const double created = world.clock().time();

    std::vector<double> changes;
    Vec2 last = treasure.offset();
    EXPECT_EQ(last, Vec2{});
    // Eight seconds of frames cover the draws at 3, 5 and 7 s and end before the one due at 9 s.
    for (int frame = 0; frame < 8 * 60; ++frame) {
        // The player shifts a little in each frame, so a treasure that merely stood still would
        // not pass the checks below.
        moveTo(*player, {3 + 0.01f * static_cast<float>(frame), 4});
        world.step(kFrame);
        // The glide ran before this frame's delayed calls: it followed the offset drawn before.
        const Vec3 p = t.position();
        const Vec3 at = player->position();
        EXPECT_NEAR(p.x - at.x, last.x, 1e-5f);
        EXPECT_NEAR(p.y - at.y, last.y, 1e-5f);
        // It was created at z = 7, so this shows that a taken treasure gives up its own depth.
        EXPECT_EQ(p.z, 0);
        // `last` changes only after the position checks above, because the new offset first shows
        // in the next frame's glide.
        if (treasure.offset() != last) {
            changes.push_back(world.clock().time() - created);
            last = treasure.offset();
            EXPECT_LE(std::fabs(last.x), 0.5f);
            EXPECT_LE(std::fabs(last.y), 0.5f);
        }
    }
    const double expected[] = {3, 5, 7};
    // Makes sure there are three entries before the loop reads them by index.
    ASSERT_EQ(changes.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(changes[i], expected[i], kFrame) << i;
}

TEST_F(Treasures, EachTakeCountsFillsTheNextSlotOpensTheExitAndReleasesOrSpeedsTheMummy) {
    makePlayer();
    makeChamber({{}, {}, {}, {}, {}});
    world.step(kFrame);
    struct Take {
        int count;
        bool exitMessage;
        // The count starts at -1, so the first take brings it to 0. That take releases the mummy
        // at its base speed, and the two after it add 0.5 each. The exit message waits for the
        // third.
        float mummySpeed;
    } takes[] = {{0, false, kMummySpeed}, {1, false, kMummySpeed + 0.5f}, {2, true, kMummySpeed + 1.0f}};
    const Template* templates[] = {&chamber->treasure1, &chamber->treasure2, &chamber->treasure3};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("take " + std::to_string(i + 1));
        GameObject& t = world.instantiate(*templates[i]->root, {0, 0, 0}, 0);
        // One frame lets the new treasure start before it is taken.
        world.step(kFrame);
        // Called directly, in place of the animation event that does it in the last test.
        t.getComponent<Treasure>()->Collect();
        EXPECT_EQ(canvas().collectedTreasures, takes[i].count);
        GameObject& slot = *canvas().treasuresImg[static_cast<std::size_t>(i)];
        EXPECT_TRUE(slot.activeSelf());
        EXPECT_EQ(slot.child(0)->getComponent<ui::Image>()->sprite->name, templates[i]->root->name());
        // The exit is open from the first take on, two takes earlier than the message.
        EXPECT_TRUE(exitOpen());
        EXPECT_EQ(chamber->exitTextEn->activeSelf(), takes[i].exitMessage);
        // Has to stop on failure, as the next check uses the mummy without testing for null.
        ASSERT_TRUE(chamber->spawnedMummy);
        EXPECT_FLOAT_EQ(world.findWithTag("Mummy")->getComponent<NavAgent>()->speed, takes[i].mummySpeed);
        world.step(kFrame);
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(Treasures, TheTreasuresOwnAnimationTakesItOnceThoughItsEventComesRoundAgain) {
    makePlayer();
    makeChamber({{}, {}, {}, {}});
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "hover";
    clip->length = 0.5f;
    clip->loop = true;
    // At 0.25 s into a loop of 0.5 s, the event comes at 0.25, 0.75, 1.25 and 1.75 s. All four
    // fall within the 2.2 s this test runs, and the next, at 2.25 s, does not.
    clip->addEvent(0.25f, "Collect");
    auto controller = std::make_shared<AnimatorController>();
    controller->addState("Hover", clip);
    // The animator goes on the template before the treasure is made from it, so the instance has
    // it from its first frame.
    chamber->treasure1.root->addComponent<Animator>().controller = controller;
    world.step(kFrame);

    world.instantiate(*chamber->treasure1.root, {0, 0, 0}, 0);
    run(0.2f);
    EXPECT_EQ(canvas().collectedTreasures, -1) << "not before the event";
    run(2.0f);  // the event passes four times
    // One take only: four would have brought the count to 3.
    EXPECT_EQ(canvas().collectedTreasures, 0);
    EXPECT_FALSE(canvas().treasuresImg[1]->activeSelf());
    // A second take would have added 0.5 to this speed, so it would show here even if the count
    // were right.
    EXPECT_FLOAT_EQ(world.findWithTag("Mummy")->getComponent<NavAgent>()->speed, kMummySpeed) << "released, never sped up";
    EXPECT_FALSE(chamber->exitTextEn->activeSelf());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace tl::test
