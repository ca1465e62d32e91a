#pragma once
// Loads another scene: after a delay from its start (a splash), or when an interface button
// calls Load with the scene's name. The time scale goes back to 1 first: a paused game must
// not stay frozen in the next scene.
#include <string>

#include "platform/core/GameObject.h"

namespace tl {

class SceneSwitch : public Component {
public:
    std::string scene;  // loaded after `after` seconds from the start, when after > 0
    float after = 0;

    void start() override;
    void Load(std::string name);
    void LoadNow() { Load(scene); }

    static void describe(TypeBuilder<SceneSwitch>& t);
};

}  // namespace tl
