#pragma once
// A navigation-mesh agent: walks its object to a destination over the level's mesh, in the
// navigation system's physics step, on z = 0. Scene data sets the described fields.
//
// Enabled (component enabled on an active object) the agent is on the mesh; disabled it leaves
// it and forgets its path; re-enabled it starts again from where its object stands then. A
// destination given while off the mesh is walked to once the agent is on it again. Moving the
// object by hand is a warp: the agent walks on from there. A small move (up to its radius, as a
// body's push in the physics step) keeps the path: the agent slides back onto the mesh and
// rejoins its corridor there, without a new search. Giving the destination it already walks to
// keeps the path too, and so does one that moved within a cell inside the polygon the path ends
// in (a chaser following its quarry): only the path's end moves. Nothing moves while the frame time is 0.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"

namespace tl {

class NavigationSystem;
namespace nav {
class PathFollower;
}

class NavAgent : public Component {
public:
    /// Top speed in units per second.
    float speed = 3.5f;
    /// Speed gained per second from standing; 0 reaches the top speed at once.
    float acceleration = 8;
    /// The agent stops once its path left is this long.
    float stoppingDistance = 0;
    /// The agent's size; the mesh keeps its own build radius off walls, so keep this no larger.
    float radius = 0.35f;

    NavAgent();
    ~NavAgent() override;
    static void describe(TypeBuilder<NavAgent>& t);

    /// Paths at once from where the agent stands to the mesh point nearest target (z ignored).
    /// False when off the mesh (the path is made on entering it, in the physics step that builds
    /// a mesh that is due) or when no path can be made.
    bool setDestination(Vec3 target);
    /// A destination waits for the agent to enter the mesh: its path is made in the next step.
    bool pathPending() const;
    /// The last destination given, on z = 0.
    Vec3 destination() const { return destination_; }
    /// A stopped agent keeps its path and its destination but does not move.
    bool isStopped() const { return stopped_; }
    void setStopped(bool stopped);
    void setSpeed(float s) { speed = s; }
    /// Length of the path left (along its corners, not straight); 0 while there is no path.
    /// Exactly stoppingDistance once the agent has stopped there.
    float remainingDistance() const;
    bool hasPath() const;
    /// Forgets the path and the destination; the agent stands.
    void resetPath();
    /// Moves the object to p (z = 0) and, on the mesh, stands at the mesh point nearest it and
    /// paths again to its destination. False when the agent is off the mesh.
    bool warp(Vec3 p);
    /// Velocity of the last step, units per second.
    Vec3 velocity() const { return velocity_; }
    /// The path from the agent through each corner to its end (empty without one).
    std::vector<Vec2> pathPoints() const;
    /// How many path searches it has made since it was created: how often it replanned.
    std::uint64_t pathsPlanned() const { return plans_; }

    void onEnable() override;
    void onDisable() override;

private:
    friend class NavigationSystem;
    /// Off the mesh, keeping the destination to walk to once back on (a rebuilt mesh).
    void dropFromMesh();
    /// Stands on the current mesh, (re)entering it when the mesh changed or the object was moved
    /// by hand (beyond a push, when rejoin); entered tells which. False while there is no mesh.
    bool ensureOnMesh(bool& entered, bool rejoin = true);
    /// It stands on the mesh the system has now (entered since the last build).
    bool onCurrentMesh() const;
    /// One physics step of dt > 0 scaled seconds.
    void step(float dt);
    void place(Vec2 p);
    /// Searches a path to the destination from where it stands.
    bool plan();
    void checkFields() const;

    NavigationSystem* system_ = nullptr;  // set while on; the system outlives every component
    std::unique_ptr<nav::PathFollower> follower_;
    std::uint64_t meshGeneration_ = 0;
    Vec3 destination_;
    bool wantsDestination_ = false;
    bool stopped_ = false;
    bool warnedRadius_ = false;  // said once that the mesh is built for a smaller radius
    float speedNow_ = 0;
    Vec3 velocity_;
    Vec2 placed_;  // where we last put the object; anything else means it was moved by hand
    std::uint64_t plans_ = 0;
};

}  // namespace tl
