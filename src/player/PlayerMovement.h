#pragma once
// Walks the player from the on-screen joystick or the keyboard axes, turns it to face the
// input, drives the walking animation and the footsteps. Beside PlayerCanvas on the "Player".
//
// Callbacks: start takes the player's parts and primes the footsteps; update reads the input
// and, unless the player is dead or paused, turns, moves and steps.
#include <memory>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Joystick.h"

namespace tl {

class PlayerCanvas;

class PlayerMovement : public Component {
public:
    float speed = 3;
    bool tutorial = false;
    bool flipRot = true;
    bool joystick = true;
    Ref<ui::Joystick> floatingJoystick;
    float moveHorizontal = 0, moveVertical = 0;
    float rotateHorizontal = 0, rotateVertical = 0;
    std::vector<std::shared_ptr<const AudioClip>> playerClips;
    bool paused = false;
    bool firstDialogue = true;

    void start() override;
    void update() override;

    /// The facing angle of an input in degrees, 0 up to 360 (right is 0, up is 90).
    static float facingAngle(float horizontal, float vertical);

    static void describe(TypeBuilder<PlayerMovement>& t);

private:
    void readInput();
    void stepFootsteps();

    Ref<GameObject> rotationTarget_;
    Ref<Animator> anim_;
    Ref<Rigidbody> rb_;
    Ref<PlayerCanvas> playerCanvas_;
    Ref<AudioSource> source_;
    Ref<GameObject> dialogueTrigger_;
};

}  // namespace tl
