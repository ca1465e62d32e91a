#pragma once
// The scorpion robot, on its root object with its NavAgent and sound: it walks from one random
// target point (tag "TPosition") to the next. Arriving with the player 8.0 or more away, it
// vanishes to a random hiding spot (tag "EscorpiPos") and reappears there 10 s later; arriving
// with the player nearer, it turns to a new target at once. Its own logic harms no one: what the
// level data attaches to it does, on its children; those go out with it while it hides, so that
// a hidden robot is neither seen nor felt.
//
// Callbacks: start finds the targets, the hiding spots and the player and sets off; update
// watches for arrival. Appear is the delayed call that ends a hiding spell. With fewer than two
// targets or no hiding spot the robot logs the fault once and stands still.
#include <string>
#include <vector>

#include "level/LevelDataProblem.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavAgent.h"

namespace tl {

class Escorpitron : public Component {
public:
    /// Arriving at least this far (planar) from the player, the robot vanishes.
    static constexpr float kFarDistance = 8.0f;
    /// Seconds spent hidden.
    static constexpr float kHideTime = 10.0f;
    static constexpr const char* kTargetTag = "TPosition";
    static constexpr const char* kHidingTag = "EscorpiPos";

    std::vector<Ref<GameObject>> spawnPos;

    void start() override;
    void update() override;

    /// Sets off for a new random target.
    void CheckPosition();
    /// Comes out of hiding and sets off again.
    void Appear();

    bool hidden() const { return disappear_; }
    /// The index of the target walked to, and of the last hiding spot.
    int target() const { return x_; }
    int hidingSpot() const { return a_; }
    /// The robot stands still for good: its level lacks targets or hiding spots.
    bool halted() const { return halted_; }

    /// What keeps a robot from roaming among targets and hiding spots found by their tags.
    static std::vector<LevelDataProblem> problems(std::size_t targets, std::size_t hidingSpots);

    static void describe(TypeBuilder<Escorpitron>& t);

private:
    bool arrived() const;
    void vanish();
    void showParts(bool on);

    Ref<NavAgent> nav_;
    std::vector<Ref<GameObject>> tPositions_;
    int rand_ = 0;
    int x_ = 0;
    int a_ = 0;
    bool canCheck_ = false;
    Ref<GameObject> player_;
    bool disappear_ = false;
    Ref<AudioSource> source_;
    bool halted_ = false;
    std::vector<Ref<GameObject>> hiddenParts_;  // the children put out while hidden
};

}  // namespace tl
