/*
 * Turns input into movement in a fixed order each frame: readInput fills the move and rotate
 * fields, the dead and paused checks may end the update, and then animation, turning, walking and
 * footsteps all work from those same fields. The parts found in start are optional, and each is
 * tested before use.
 */
#include "player/PlayerMovement.h"

#include <cmath>

#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "player/PlayerCanvas.h"

namespace tl {

void PlayerMovement::describe(TypeBuilder<PlayerMovement>& t) {
    t.field("speed", &PlayerMovement::speed)
        .field("tutorial", &PlayerMovement::tutorial)
        .field("flipRot", &PlayerMovement::flipRot)
        .field("joystick", &PlayerMovement::joystick)
        .field("floatingJoystick", &PlayerMovement::floatingJoystick)
        .field("moveHorizontal", &PlayerMovement::moveHorizontal)
        .field("moveVertical", &PlayerMovement::moveVertical)
        .field("rotateHorizontal", &PlayerMovement::rotateHorizontal)
        .field("rotateVertical", &PlayerMovement::rotateVertical)
        .field("playerClips", &PlayerMovement::playerClips)
        .field("paused", &PlayerMovement::paused)
        .field("firstDialogue", &PlayerMovement::firstDialogue);
}

float PlayerMovement::facingAngle(float horizontal, float vertical) {
    // atan2 answers between -180 and 180 degrees once scaled from radians, so the lower half is
    // shifted up: straight down comes out as -90 and is returned as 270.
    float a = std::atan2(vertical, horizontal) * 57.29578f;
    return a < 0 ? a + 360 : a;
}

void PlayerMovement::start() {
    rotationTarget_ = &gameObject();
    playerCanvas_ = gameObject().getComponent<PlayerCanvas>();
    source_ = gameObject().getComponent<AudioSource>();
    if (source_ && !playerClips.empty()) source_->setClip(playerClips[0]);
    anim_ = gameObject().getComponentInChildren<Animator>();
    // The footsteps wait, primed, for the first step.
    if (source_) {
        source_->play();
        source_->pause();
    }
    rb_ = gameObject().getComponent<Rigidbody>();
    if (tutorial) dialogueTrigger_ = world().findWithTag("DialogueTrigger");
}

void PlayerMovement::readInput() {
    if (joystick) {
        // With no joystick linked the input is zero, so the player stands still.
        const Vec2 v = floatingJoystick ? floatingJoystick->direction() : Vec2{};
        moveHorizontal = rotateHorizontal = v.x;
        moveVertical = rotateVertical = v.y;
    } else {
        auto& input = world().system<InputSystem>();
        moveHorizontal = rotateHorizontal = input.getAxisRaw("Horizontal");
        moveVertical = rotateVertical = input.getAxisRaw("Vertical");
    }
}

void PlayerMovement::update() {
    readInput();
    // This has to come before the return below, which skips stepFootsteps while paused.
    if (paused && source_) source_->pause();  // a dialogue or the pause panel: no steps are heard
    if ((playerCanvas_ && playerCanvas_->dead) || paused) return;

    const bool moving = moveHorizontal != 0 || moveVertical != 0;
    if (anim_) anim_->setInteger("Int", moving ? 1 : 0);

    if (moving && rotationTarget_) {
        const float target = facingAngle(rotateHorizontal, rotateVertical);
        float diff = std::fmod(std::fabs(rotationTarget_->rotation() - target), 360.0f);
        // Takes the shorter way round the circle: from 350 to 10 the plain difference is 340,
        // which becomes 20. Differences of a degree or less are ignored; larger ones snap to the
        // target in one frame.
        if (diff > 180) diff = 360 - diff;
        if (diff > 1) rotationTarget_->setRotation(target);
        const float dt = world().deltaTime();
        Vec3 p = gameObject().position();
        gameObject().setPosition({p.x + moveHorizontal * speed * dt, p.y + moveVertical * speed * dt, p.z});
    }
    stepFootsteps();
}

void PlayerMovement::stepFootsteps() {
    if (!source_) return;
    const bool still = moveHorizontal == 0 && moveVertical == 0;
    // At time scale 0 held input still reads as moving although the player gets nowhere, so the
    // steps are silenced here as well.
    if (still || world().clock().timeScale() == 0) source_->pause();
    else source_->unPause();
}

}  // namespace tl
