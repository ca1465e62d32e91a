/*
 * Both routes end in Load(): start() schedules LoadNow() by name, and LoadNow() passes on the
 * scene field. A zero delay or an empty name schedules nothing.
 */
#include "menus/SceneSwitch.h"

#include "platform/core/World.h"

namespace tl {

void SceneSwitch::describe(TypeBuilder<SceneSwitch>& t) {
    t.field("scene", &SceneSwitch::scene).field("after", &SceneSwitch::after);
    t.op("Load", &SceneSwitch::Load).op("LoadNow", &SceneSwitch::LoadNow);
}

void SceneSwitch::start() {
    if (after > 0 && !scene.empty()) invoke("LoadNow", after);
}

void SceneSwitch::Load(std::string name) {
    world().clock().setTimeScale(1);
    world().scenes().load(name);
}

}  // namespace tl
