/*
 * Moves the camera's object so that its target drifts to the middle of the view. Each late update
 * works out where the object would have to stand, then takes one damped step there, with the
 * velocity carried between frames.
 */
#include "player/CameraController.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace tl {

void CameraController::describe(TypeBuilder<CameraController>& t) {
    t.field("dampTime", &CameraController::dampTime).field("target", &CameraController::target);
}

Vec3 CameraController::smoothDamp(Vec3 current, Vec3 goal, Vec3& velocity, float smoothTime, float dt) {
    if (dt <= 0) return current;
    const float omega = 2.0f / std::max(0.0001f, smoothTime);
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vec3 change = current - goal;
    const Vec3 temp = (velocity + change * omega) * dt;
    velocity = (velocity - temp * omega) * decay;
    Vec3 out = goal + (change + temp) * decay;
    // Never overshoot the goal: stop on it instead.
    const Vec3 toGoal = goal - current, past = out - goal;
    // A positive dot product means the step ended beyond the goal, seen from where it began.
    if (toGoal.x * past.x + toGoal.y * past.y + toGoal.z * past.z > 0) {
        out = goal;
        velocity = (out - goal) * (1.0f / dt);
    }
    return out;
}

void CameraController::lateUpdate() {
    auto* camera = gameObject().getComponent<Camera>();
    if (!target || !camera) return;
    const Vec3 seen = camera->worldToViewportPoint(target->position());
    // Using the target's own depth makes the offset a sideways shift that keeps the viewing
    // distance.
    const Vec3 centre = camera->viewportToWorldPoint({0.5f, 0.5f, seen.z});
    const Vec3 destination = gameObject().position() + (target->position() - centre);
    gameObject().setPosition(smoothDamp(gameObject().position(), destination, velocity_, dampTime, world().deltaTime()));
}

}  // namespace tl
