/*
 * onTap() only switches the joystick on; nothing here hides it again.
 */
#include "menus/TestJoystick.h"

namespace tl {

void TestJoystick::describe(TypeBuilder<TestJoystick>& t) { t.field("joystick", &TestJoystick::joystick); }

void TestJoystick::onTap() {
    if (joystick) joystick->setActive(true);
}

}  // namespace tl
