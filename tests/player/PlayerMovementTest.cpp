// Walking: input, facing, the walking animation and the footsteps.
#include "PlayerFixture.h"
#include "platform/input/InputSystem.h"

namespace tl::test {
namespace {

using Movement = PlayerFixture;

TEST_F(Movement, FacingAnglesOfInputs) {
    struct Case {
        float h, v, angle;
    } cases[] = {{1, 0, 0}, {1, 1, 45}, {0, 1, 90}, {-1, 0, 180}, {0, -1, 270}, {1, -1, 315}};
    for (auto c : cases) EXPECT_NEAR(PlayerMovement::facingAngle(c.h, c.v), c.angle, 1e-3) << c.h << "," << c.v;
}

TEST_F(Movement, KeyboardInputTurnsAndMovesByTheUnnormalisedVector) {
    load();
    auto& input = world.system<InputSystem>();
    struct Case {
        float h, v, angle;
    } cases[] = {{1, 0, 0}, {1, 1, 45}, {-1, 0, 180}, {0, -1, 270}};
    // The first step takes in the new axes; the second is the one measured. At speed 3 a full axis
    // moves 3 / 60 = 0.05 units a frame, and the diagonal moves 0.05 on both axes, so it covers
    // more ground than a straight walk.
    for (auto c : cases) {
        input.setAxis("Horizontal", c.h);
        input.setAxis("Vertical", c.v);
        world.step(kFrame);  // input is read at the start of the frame
        const Vec3 before = player->position();
        world.step(kFrame);
        const Vec3 after = player->position();
        EXPECT_NEAR(player->rotation(), c.angle, 1e-3);
        EXPECT_NEAR(after.x - before.x, c.h * movement->speed * kFrame, 1e-4);
        EXPECT_NEAR(after.y - before.y, c.v * movement->speed * kFrame, 1e-4);
        EXPECT_EQ(movement->moveHorizontal, c.h);
    }
}

TEST_F(Movement, WithoutInputNothingTurnsOrMovesAndFootstepsPause) {
    load();
    auto& input = world.system<InputSystem>();
    input.setAxis("Horizontal", 0);
    // Walking up first gives a facing of 90 that differs from the starting one, so that keeping it
    // can be observed.
    input.setAxis("Vertical", 1);
    run(0.1f);
    input.setAxis("Vertical", 0);
    // These few frames let the release take effect before the position is recorded; from then on
    // it must stay exactly equal.
    run(0.05f);
    const Vec3 p = player->position();
    run(0.1f);
    EXPECT_EQ(player->position(), p);
    EXPECT_NEAR(player->rotation(), 90, 1e-3) << "keeps its last facing";
    EXPECT_FALSE(player->getComponent<AudioSource>()->isPlaying());
}

TEST_F(Movement, PausedOrDeadReadsInputButChangesNothing) {
    // Each pass rebuilds the player, so the paused flag of the first doesn't carry over into the
    // second and either condition is tested alone. The axis value must still arrive in
    // moveHorizontal while the position stays at the origin.
    for (bool dead : {false, true}) {
        load();
        auto& input = world.system<InputSystem>();
        if (dead) canvas->dead = true;
        else movement->paused = true;
        input.setAxis("Horizontal", 1);
        run(0.2f);
        EXPECT_EQ(player->position(), (Vec3{0, 0, 0}));
        EXPECT_EQ(movement->moveHorizontal, 1);
    }
}

TEST_F(Movement, QuicksandSpeedAppliesToTheSameInput) {
    load();
    world.system<InputSystem>().setAxis("Horizontal", 1);
    world.step(kFrame);
    // The speed changes between two frames with the axis held. The next step must be 0.75 / 60 =
    // 0.0125 units instead of 0.05, so the new speed counts at once.
    movement->speed = 0.75f;
    const float x = player->position().x;
    world.step(kFrame);
    EXPECT_NEAR(player->position().x - x, 0.75f * kFrame, 1e-5);
}

}  // namespace
}  // namespace tl::test
