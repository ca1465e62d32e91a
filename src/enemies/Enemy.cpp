/*
 * Steers the agent at the player each frame and starts timed sequences that stop and release it.
 * attacking_ and flashed_ link the two sides: the sequences clear them after their waits, and
 * checkAttack starts no blow while either is set. Flashed and WallCollision come in from outside,
 * so the helpers for agent, animator and voice tolerate missing parts.
 */
#include "enemies/Enemy.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace tl {

void Enemy::describe(TypeBuilder<Enemy>& t) {
    t.field("attackCol", &Enemy::attackCol)
        .field("agent", &Enemy::agent)
        .field("source1", &Enemy::source1)
        .field("source2", &Enemy::source2)
        .field("mummySound", &Enemy::mummySound);
    t.op("Flashed", &Enemy::Flashed)
        .op("WallCollision", &Enemy::WallCollision)
        .op("Attack", &Enemy::Attack)
        .op("Stun", &Enemy::Stun)
        .op("WallBreak", &Enemy::WallBreak);
}

void Enemy::start() {
    player_ = world().findWithTag("Player");
    agent = gameObject().getComponent<NavAgent>();
    anim_ = gameObject().getComponentInChildren<Animator>();
    if (source1) source1->play();
    dialogueTrigger_ = world().findWithTag("DialogueTrigger");
    if (mummySound.size() < 2)
        logError("Enemy on \"" + gameObject().path() + "\": mummySound holds " + std::to_string(mummySound.size()) +
                 " clips; expected the attack sound and the stun sound");
}

void Enemy::update() {
    if (!player_ || !agent) return;
    const Vec3 p = player_->position();
    agent->setDestination({p.x, p.y, 0});
    checkAttack();
    // Written only while the agent moves, so that this per-frame write does not replace the attack
    // or stun animation of a standing mummy.
    if (!agent->isStopped()) animate(kWalking);
    walkingSound();
}

void Enemy::checkAttack() {
    // No path yet reads 0: that is not the player in reach.
    const float left = agent->remainingDistance();
    // With a stopping distance of 1.5, a remaining 1.2 starts a blow, while 2.0 and 0 do not.
    // attacking_ is set at once below, so the following frames start no second one.
    if (left > agent->stoppingDistance || left <= 0 || attacking_ || flashed_) return;
    attacking_ = true;
    if (source1) source1->stop();
    startSequence(Attack());
}

void Enemy::walkingSound() {
    if (!source1) return;
    if (dialogueTrigger_ && dialogueActive()) source1->pause();
    else if (world().clock().timeScale() == 0) source1->pause();
    else source1->unPause();
}

// The dialogue module is read through the registry, so that the mummy does not depend on it.
bool Enemy::dialogueActive() const {
    for (const auto& c : dialogueTrigger_->components()) {
        const TypeInfo* type = c->type();
        // Matched by the registered name, so renaming the type or its dialogueActive field
        // silently makes this answer false. The cast below relies on the kind check before it.
        if (!type || type->name != "DialogueManager") continue;
        const FieldInfo* f = type->field("dialogueActive");
        return f && f->type->kind() == FieldKind::Bool && *static_cast<const bool*>(f->address(*c));
    }
    return false;
}

Sequence Enemy::Attack() {
    setStopped(true);
    voice(0);
    animate(kAttacking);
    co_await waitSeconds(kStrikeTime);
    setStopped(false);
    // The agent walks again from 0.6 s, but attacking_ holds until 1.0 s, which spaces the blows.
    co_await waitSeconds(kRecoverTime);
    attacking_ = false;
    if (source2) source2->stop();
    if (source1) source1->play();
}

void Enemy::Flashed() {
    if (source1) source1->stop();
    startSequence(Stun());
}

Sequence Enemy::Stun() {
    animate(kStunned);
    voice(1);
    setStopped(true);
    flashed_ = true;
    if (attackCol) attackCol->setEnabled(false);
    co_await waitSeconds(kStunTime);
    flashed_ = false;
    if (source2) source2->stop();
    if (source1) source1->play();
    setStopped(false);
}

void Enemy::WallCollision() {
    // Borrows the attack flag for the 2 s of the wall break, so that checkAttack starts no blow
    // meanwhile.
    attacking_ = true;
    startSequence(WallBreak());
}

Sequence Enemy::WallBreak() {
    setStopped(true);
    co_await waitSeconds(kWallBreakTime);
    setStopped(false);
    attacking_ = false;
}

void Enemy::animate(int value) {
    if (anim_) anim_->setInteger("Int", value);
}

void Enemy::voice(std::size_t clip) {
    // start only reports a short mummySound; this bounds check is what keeps a missing clip from
    // being read.
    if (!source2 || clip >= mummySound.size()) return;
    source2->setClip(mummySound[clip]);
    source2->play();
}

void Enemy::setStopped(bool stopped) {
    if (agent) agent->setStopped(stopped);
}

}  // namespace tl
