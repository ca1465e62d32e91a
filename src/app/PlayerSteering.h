#pragma once
// The runner's thumb on the stick: steers the player along the navigation path to a point, as a
// player would, by the input the player's movement reads (the joystick, or the keyboard axes
// when the player walks by keyboard). It never moves the player itself, so walls, quicksand, the
// mummy and the robot stop or slow it as they would a player.
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/Math.h"

namespace tl {
class World;
}

namespace tl::app {

/// Where one walk ended. Arrived, Walking (its time ran out) and Ended (the player left play
/// alive: the level was won) are successes; Blocked says why the walk could not go on, the
/// player's death among the reasons.
enum class WalkEnd { Arrived, Walking, Ended, Blocked };

struct WalkResult {
    WalkEnd end = WalkEnd::Blocked;
    Vec2 at;            // where the player stands at the end
    Vec2 goal;          // the point of the navigation mesh nearest the target
    double seconds = 0; // game time the walk took
    std::string why;    // for Blocked: what stopped it
};

class PlayerSteering {
public:
    /// Closer than this to the goal is there: less than two frames of walking.
    static constexpr float kArrived = 0.1f;
    /// A walk that shortens its path by less than kHeadway in kStallSeconds is blocked.
    static constexpr float kHeadway = 0.05f;
    static constexpr float kStallSeconds = 1.5f;
    /// A walk without a limit gives up after this long.
    static constexpr double kLongestWalk = 120;
    /// How far the stick is pushed to turn without walking: a step of a few thousandths.
    static constexpr float kNudge = 0.05f;

    /// step runs one frame of the game; it is called once per frame the walk takes.
    PlayerSteering(World& world, std::function<void()> step) : world_(world), step_(std::move(step)) {}

    /// Walks to the mesh point nearest target, at most limit game seconds (kLongestWalk without
    /// one; a walk stopped by its limit ends Walking). The stick is let go at the end.
    WalkResult walkTo(Vec2 target, std::optional<double> limit);
    /// Turns the player toward target by a nudge of the stick held for one frame; the facing
    /// angle after it, or nullopt with why set when there is no player to turn or the game is paused.
    std::optional<float> face(Vec2 target, std::string& why);

private:
    /// Holds the stick at v (zero lets go) from the next frame on.
    void setStick(Vec2 v);

    World& world_;
    std::function<void()> step_;
};

}  // namespace tl::app
