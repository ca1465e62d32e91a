#pragma once
// Brings up the on-screen joystick when the player taps this object's collider.
#include "platform/core/GameObject.h"

namespace tl {

class TestJoystick : public Component {
public:
    Ref<GameObject> joystick;

    void onTap() override;

    static void describe(TypeBuilder<TestJoystick>& t);
};

}  // namespace tl
