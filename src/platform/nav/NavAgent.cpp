#include "platform/nav/NavAgent.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/nav/PathFollower.h"

namespace tl {

namespace {
// Within this much of its stopping distance the agent counts as there (and reads exactly that),
// so that the rounding of its last step cannot leave it a hair short for ever.
constexpr float kArrivalSlack = 1e-3f;
// Further than this from where the agent last put its object, the object was moved by hand.
constexpr float kMovedByHand = 1e-4f;
// A move this short rejoins the path even for an agent of no radius.
constexpr float kLeastRejoinReach = 0.1f;

float atLeastZero(float v) { return v > 0 ? v : 0; }
}  // namespace

NavAgent::NavAgent() = default;
NavAgent::~NavAgent() = default;

void NavAgent::describe(TypeBuilder<NavAgent>& t) {
    t.field("speed", &NavAgent::speed);
    t.field("acceleration", &NavAgent::acceleration);
    t.field("stoppingDistance", &NavAgent::stoppingDistance);
    t.field("radius", &NavAgent::radius);
}

void NavAgent::onEnable() {
    system_ = &world().system<NavigationSystem>();
    system_->join(*this);
    checkFields();
}

void NavAgent::onDisable() {
    if (system_) system_->leave(*this);
    system_ = nullptr;
    dropFromMesh();
    wantsDestination_ = false;
}

void NavAgent::dropFromMesh() {
    follower_.reset();
    speedNow_ = 0;
    velocity_ = {};
}

bool NavAgent::ensureOnMesh(bool& entered, bool rejoin) {
    entered = false;
    const nav::NavMesh* mesh = system_ ? system_->meshAsBuilt() : nullptr;
    if (!mesh) return false;
    const Vec2 here = gameObject().position().xy();
    if (onCurrentMesh()) {
        const float moved = (here - placed_).length();
        if (moved <= kMovedByHand) return true;
        const float reach = std::max(radius, kLeastRejoinReach);
        if (rejoin && moved <= reach && follower_->rejoin(here, reach)) {
            place(follower_->position());
            return true;
        }
    }
    if (!onCurrentMesh()) {
        follower_ = std::make_unique<nav::PathFollower>(*mesh);
        meshGeneration_ = system_->meshGeneration();
        if (radius > mesh->agentRadius() + kArrivalSlack && !warnedRadius_) {
            warnedRadius_ = true;
            logWarning("NavAgent on \"" + gameObject().path() + "\": radius " + std::to_string(radius) +
                       " is above the " + std::to_string(mesh->agentRadius()) +
                       " the navigation mesh keeps off walls; it may brush them");
        }
    }
    if (!follower_->enter(here)) {
        follower_.reset();
        return false;
    }
    place(follower_->position());
    speedNow_ = 0;
    entered = true;
    return true;
}

bool NavAgent::setDestination(Vec3 target) {
    const Vec3 to{target.x, target.y, 0};
    const bool same = wantsDestination_ && to == destination_;
    destination_ = to;
    wantsDestination_ = true;
    bool entered = false;
    if (!ensureOnMesh(entered)) return false;
    // The corridor it walks still leads there: only its start moved, and the mesh is the same;
    // a destination that moved a little within the corridor's last polygon moves only its end.
    if (!entered && follower_->hasPath() && (same || follower_->follow(to.xy()))) return true;
    return plan();
}

bool NavAgent::plan() {
    ++plans_;
    return follower_->plan(destination_.xy());
}

void NavAgent::setStopped(bool stopped) {
    stopped_ = stopped;
    if (stopped) {
        speedNow_ = 0;
        velocity_ = {};
    }
}

float NavAgent::remainingDistance() const {
    if (!hasPath()) return 0;
    const float left = follower_->length(), stop = atLeastZero(stoppingDistance);
    return std::abs(left - stop) <= kArrivalSlack ? stop : left;
}

bool NavAgent::hasPath() const { return follower_ && follower_->hasPath(); }

bool NavAgent::onCurrentMesh() const {
    return follower_ && system_ && meshGeneration_ == system_->meshGeneration();
}

bool NavAgent::pathPending() const { return wantsDestination_ && !onCurrentMesh(); }

void NavAgent::resetPath() {
    wantsDestination_ = false;
    if (follower_) follower_->clearPath();
}

bool NavAgent::warp(Vec3 p) {
    // Moved like a hand would: the next look at the mesh re-enters here.
    gameObject().setPosition({p.x, p.y, 0});
    bool entered = false;
    if (!ensureOnMesh(entered, false)) return false;
    if (entered && wantsDestination_) plan();
    return true;
}

std::vector<Vec2> NavAgent::pathPoints() const { return hasPath() ? follower_->points() : std::vector<Vec2>{}; }

void NavAgent::step(float dt) {
    bool entered = false;
    if (!ensureOnMesh(entered)) return;
    if (entered && wantsDestination_) plan();
    const float toGo = follower_->length() - atLeastZero(stoppingDistance);
    if (stopped_ || !follower_->hasPath() || toGo <= kArrivalSlack) {
        speedNow_ = 0;
        velocity_ = {};
        return;
    }
    const float top = atLeastZero(speed);
    speedNow_ = acceleration > 0 ? std::min(top, speedNow_ + acceleration * dt) : top;
    const Vec2 from = follower_->position();
    follower_->advance(std::min(speedNow_ * dt, toGo));
    place(follower_->position());
    velocity_ = Vec3((follower_->position() - from) / dt);
}

void NavAgent::place(Vec2 p) {
    gameObject().setPosition({p.x, p.y, 0});
    placed_ = gameObject().position().xy();
}

void NavAgent::checkFields() const {
    const std::pair<const char*, float> fields[] = {
        {"speed", speed}, {"acceleration", acceleration}, {"stoppingDistance", stoppingDistance}, {"radius", radius}};
    for (auto [name, value] : fields)
        if (!(value >= 0) || !std::isfinite(value))
            logError("NavAgent on \"" + gameObject().path() + "\": " + name + " is " + std::to_string(value) +
                     "; it must be a number of 0 or more, so 0 is used");
}

}  // namespace tl
