#pragma once
// The mummy, on its root object (tagged "Mummy", with its NavAgent): it walks after the player,
// strikes once it is within the agent's stopping distance, is stunned for 2 s by the lantern's
// flash, and stands 2 s to break a mummy door. Its walking sound pauses with the game and during
// dialogue. The attack clip (animator "Int" = 1) switches the hitbox attackCol on; the logic only
// switches it off, at a stun.
//
// Callbacks: start finds the player and the mummy's parts and starts the walking sound; update
// chases, checks for an attack and keeps the walking sound paused or playing. The attack, stun and
// wall-break sequences may overlap; each writes the shared flags as it runs, the later write winning.
#include <memory>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/BoxCollider.h"

namespace tl {

class Enemy : public Component {
public:
    /// Values of the animator int "Int".
    enum Animation : int { kWalking = 0, kAttacking = 1, kStunned = 2 };
    static constexpr float kStrikeTime = 0.6f;   // the agent stands while the blow lands
    static constexpr float kRecoverTime = 0.4f;  // then walks, still counted as attacking
    static constexpr float kStunTime = 2.0f;
    static constexpr float kWallBreakTime = 2.0f;

    Ref<BoxCollider> attackCol;
    Ref<NavAgent> agent;
    Ref<AudioSource> source1;                               // walking
    Ref<AudioSource> source2;                               // voice
    std::vector<std::shared_ptr<const AudioClip>> mummySound;  // 0 attack, 1 stun

    void start() override;
    void update() override;

    /// Stuns the mummy; called by EnemyCollision when the flash touches it.
    void Flashed();
    /// Stands still for a wall break, as at a mummy door, without opening anything.
    void WallCollision();

    /// The timed sequences, started by the operations above and by the attack check.
    Sequence Attack();
    Sequence Stun();
    Sequence WallBreak();

    /// An attack or a wall break is under way.
    bool attacking() const { return attacking_; }
    /// Stunned.
    bool flashed() const { return flashed_; }

    static void describe(TypeBuilder<Enemy>& t);

private:
    void checkAttack();
    void walkingSound();
    bool dialogueActive() const;
    void animate(int value);
    void voice(std::size_t clip);
    void setStopped(bool stopped);

    Ref<GameObject> player_;
    bool attacking_ = false;
    bool flashed_ = false;
    Ref<Animator> anim_;
    Ref<GameObject> dialogueTrigger_;
};

}  // namespace tl
