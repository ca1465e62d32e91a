/*
 * Turns a target point into stick input, one frame at a time. walkTo snaps the target to the
 * navigation mesh, then loops: test for an end, find a fresh path, push the stick toward its next
 * corner and call step_ to run a frame. face makes a single faint push in the same way. Both go
 * through setStick, which chooses keyboard axes or the movement override by whether the player has
 * a joystick.
 */
#include "app/PlayerSteering.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/nav/NavigationSystem.h"
#include "player/PlayerCanvas.h"
#include "player/PlayerMovement.h"

namespace tl::app {

namespace {

std::string number(double v) {
    std::ostringstream s;
    s.precision(2);
    s << std::fixed << v;
    return s.str();
}

std::string point(Vec2 p) { return "(" + number(p.x) + ", " + number(p.y) + ")"; }

// The first point of the path that is not underfoot: where the stick points.
Vec2 nextCorner(const NavPath& path, Vec2 at) {
    // Points within 0.05 units (half of kArrived) are skipped, as the direction to one would say
    // little about where the path leads.
    for (const Vec3& p : path.points)
        if ((p.xy() - at).length() > PlayerSteering::kArrived / 2) return p.xy();
    // Everything is underfoot, so the last point has to do. The path must not be empty; walkTo
    // checks that before calling.
    return path.points.back().xy();
}

}  // namespace

void PlayerSteering::setStick(Vec2 v) {
    auto& input = world_.system<InputSystem>();
    GameObject* player = world_.findWithTag("Player");
    auto* movement = player ? player->getComponent<PlayerMovement>() : nullptr;
    if (movement && !movement->joystick) {
        if (v == Vec2{}) {
            input.clearAxis("Horizontal");
            input.clearAxis("Vertical");
        } else {
            input.setAxis("Horizontal", v.x);
            input.setAxis("Vertical", v.y);
        }
        return;
    }
    input.setMovement(v == Vec2{} ? std::nullopt : std::optional<Vec2>(v));
}

WalkResult PlayerSteering::walkTo(Vec2 target, std::optional<double> limit) {
    WalkResult r;
    auto blocked = [&](std::string why) {
        r.end = WalkEnd::Blocked;
        r.why = std::move(why);
        return r;
    };
    GameObject* found = world_.findWithTag("Player");
    if (!found) return blocked("there is no active player");
    r.at = found->position().xy();
    // Held as Ref because a frame run by step_ can destroy the player or its components; the loop
    // tests each one before using it.
    Ref<GameObject> player = found;
    Ref<PlayerCanvas> canvas = found->getComponent<PlayerCanvas>();
    Ref<PlayerMovement> movement = found->getComponent<PlayerMovement>();
    auto& nav = world_.system<NavigationSystem>();
    const std::optional<Vec3> goal = nav.nearestPoint(target);
    if (!goal) return blocked("the scene has no navigation mesh");
    r.goal = goal->xy();

    // The destructor runs at each return below, so no exit has to release the stick itself.
    struct LetGo {
        PlayerSteering& s;
        ~LetGo() { s.setStick({}); }
    } letGo{*this};
    const double start = world_.clock().time();
    const double longest = limit.value_or(kLongestWalk);
    float best = std::numeric_limits<float>::infinity();
    double bestAt = 0;
    for (;;) {
        r.seconds = world_.clock().time() - start;
        // Death is tested before the active check: a dead player may be inactive as well and would
        // otherwise count as Ended, a success.
        if (canvas && canvas->dead) return blocked("the player died at " + point(r.at));
        if (!player || !player->activeInHierarchy()) {
            r.end = WalkEnd::Ended;
            return r;
        }
        r.at = player->position().xy();
        if ((r.at - r.goal).length() <= kArrived) {
            r.end = WalkEnd::Arrived;
            return r;
        }
        if (world_.clock().timeScale() == 0) return blocked("the game is paused (time scale 0)");
        if (movement && movement->paused) return blocked("the player's movement is paused");
        if (r.seconds >= longest) {
            if (limit) {
                r.end = WalkEnd::Walking;
                return r;
            }
            return blocked("not there after " + std::to_string(int(kLongestWalk)) + " s of walking");
        }
        const NavPath path = nav.findPath(Vec3(r.at), Vec3(r.goal));
        if (path.points.empty() || !path.complete)
            return blocked("no path on the navigation mesh from " + point(r.at) + " to " + point(r.goal));
        // Something in the way (the robot, a door, a crowd of walls the mesh does not know) shows
        // as a path that stops getting shorter.
        if (const float left = path.length(); left < best - kHeadway) {
            // Progress is measured against the shortest length so far: after a best of 5.00, 4.97
            // does not count, while 4.94 does and restarts the stall time. The first pass counts
            // because best starts at infinity.
            best = left;
            bestAt = r.seconds;
        } else if (r.seconds - bestAt > kStallSeconds) {
            return blocked("stuck at " + point(r.at) + " for " + number(kStallSeconds) + " s, " + number(left) +
                           " units short of " + point(r.goal));
        }
        setStick((nextCorner(path, r.at) - r.at).normalized());
        step_();
    }
}

std::optional<float> PlayerSteering::face(Vec2 target, std::string& why) {
    GameObject* player = world_.findWithTag("Player");
    if (!player) return why = "there is no active player", std::nullopt;
    if (world_.clock().timeScale() == 0) return why = "the game is paused (time scale 0)", std::nullopt;
    const Vec2 toward = target - player->position().xy();
    // Nearer than 0.001 units there is no usable direction to normalize.
    if (toward.length() < 1e-3f) return why = "the point is where the player stands", std::nullopt;
    setStick(toward.normalized() * kNudge);
    step_();
    setStick({});
    return player->rotation();
}

}  // namespace tl::app
