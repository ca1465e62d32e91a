#pragma once
// Follows a target with critically damped smoothing, so the target drifts back to the centre
// of the view. On the level's camera; steps after physics has moved the player.
#include "platform/core/GameObject.h"

namespace tl {

class CameraController : public Component, public LateUpdate {
public:
    float dampTime = 0.15f;
    Ref<GameObject> target;

    void lateUpdate() override;

    /// Critically damped step from current towards target over dt, carrying velocity.
    static Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt);

    static void describe(TypeBuilder<CameraController>& t);

private:
    Vec3 velocity_;
};

}  // namespace tl
