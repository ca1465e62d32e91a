/*
 * Runs the robot as a cycle: CheckPosition picks a target and releases the agent, update notices
 * the arrival, and then either CheckPosition runs again or vanish hides the robot until Appear
 * restarts the walk. disappear_ suspends update during hiding, and halted_ blocks the cycle for
 * good. The random draws and the uses of the agent rely on start having checked the lists and the
 * agent first.
 */
#include "enemies/Escorpitron.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"

namespace tl {

namespace {

std::vector<Ref<GameObject>> tagged(World& w, const char* tag) {
    std::vector<Ref<GameObject>> out;
    for (GameObject* o : w.findAllWithTag(tag)) out.emplace_back(o);
    return out;
}

}  // namespace

void Escorpitron::describe(TypeBuilder<Escorpitron>& t) {
    t.field("spawnPos", &Escorpitron::spawnPos);
    t.op("CheckPosition", &Escorpitron::CheckPosition).op("Appear", &Escorpitron::Appear);
}

std::vector<LevelDataProblem> Escorpitron::problems(std::size_t targets, std::size_t hidingSpots) {
    std::vector<LevelDataProblem> out;
    if (targets < 2)
        out.push_back({"tPositions", "the scene has " + std::to_string(targets) + " object" + (targets == 1 ? "" : "s") +
                                         " tagged \"" + kTargetTag +
                                         "\"; the robot draws a new target unlike its last, so it needs at least 2"});
    if (hidingSpots == 0)
        out.push_back({"spawnPos", std::string("the scene has no object tagged \"") + kHidingTag +
                                       "\"; the robot would vanish for good at its first far arrival"});
    return out;
}

void Escorpitron::start() {
    nav_ = gameObject().getComponent<NavAgent>();
    spawnPos = tagged(world(), kHidingTag);
    tPositions_ = tagged(world(), kTargetTag);
    player_ = world().findWithTag("Player");
    source_ = gameObject().getComponent<AudioSource>();
    auto faults = problems(tPositions_.size(), spawnPos.size());
    if (!nav_) faults.push_back({"NavAgent", "is missing on the robot's own object"});
    // Halting comes before the first CheckPosition: with a single target the draw could only give
    // 0, equal to both x_ and a_, and its loop would not end.
    if (!faults.empty()) {
        for (const auto& f : faults)
            logError("Escorpitron on \"" + gameObject().path() + "\": " + f.field + ": " + f.message +
                     "; the robot stands still");
        halted_ = true;
        if (nav_) nav_->setStopped(true);
        return;
    }
    CheckPosition();
}

void Escorpitron::CheckPosition() {
    if (halted_) return;
    // vanish switches the agent off, so it is switched on here before it gets a destination.
    nav_->setEnabled(true);
    // Both remembered indices start at 0, so the first target is never index 0.
    do rand_ = world().random().range(0, static_cast<int>(tPositions_.size()));
    while (rand_ == x_ && rand_ == a_);
    const GameObject* target = tPositions_[static_cast<std::size_t>(rand_)].get();
    // An empty target entry leaves the former destination in place.
    if (target) nav_->setDestination(target->position());
    nav_->setStopped(false);
    canCheck_ = false;
    x_ = rand_;
}

// A path still waiting for the mesh (built in the step after the target was given) is not there yet.
bool Escorpitron::arrived() const {
    return !nav_->pathPending() && nav_->remainingDistance() <= nav_->stoppingDistance;
}

void Escorpitron::update() {
    if (disappear_ || halted_) return;
    if (arrived()) {
        nav_->setStopped(true);
        // A distance of exactly 8.0 vanishes, 7.9 walks on. Without a player the robot does not
        // vanish.
        if (player_ && distance2D(gameObject().position(), player_->position()) >= kFarDistance) vanish();
    }
    // After vanish this is skipped, since the agent is disabled and canCheck_ is set; otherwise
    // the robot would set off while hidden.
    if (nav_->enabled() && nav_->isStopped() && !canCheck_) {
        canCheck_ = true;
        CheckPosition();
    }
}

void Escorpitron::vanish() {
    // The sprite is looked up before the children go out; Appear reverses the order and brings
    // them back first.
    if (auto* sprite = gameObject().getComponentInChildren<SpriteRenderer>()) sprite->setEnabled(false);
    showParts(false);
    disappear_ = true;
    a_ = world().random().range(0, static_cast<int>(spawnPos.size()));
    if (source_) source_->pause();
    nav_->setEnabled(false);
    // With an empty spot entry the robot stays where it vanished and reappears there.
    if (const GameObject* spot = spawnPos[static_cast<std::size_t>(a_)].get()) {
        const Vec3 at = spot->position();
        gameObject().setPosition({at.x, at.y, 0});
    }
    canCheck_ = true;
    invoke("Appear", kHideTime);
}

void Escorpitron::showParts(bool on) {
    if (on) {
        for (const Ref<GameObject>& part : hiddenParts_)
            if (part) part->setActive(true);
        hiddenParts_.clear();
        return;
    }
    // Only children active now are remembered. Of three with one already off, two go out and the
    // same two return, so Appear does not light the third.
    for (const auto& child : gameObject().children())
        if (child->activeSelf()) {
            child->setActive(false);
            hiddenParts_.emplace_back(child.get());
        }
}

void Escorpitron::Appear() {
    showParts(true);
    if (auto* sprite = gameObject().getComponentInChildren<SpriteRenderer>()) sprite->setEnabled(true);
    if (source_) source_->unPause();
    disappear_ = false;
    CheckPosition();
}

}  // namespace tl
