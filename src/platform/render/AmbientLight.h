#pragma once
// The scene's darkness: the light map starts at this colour before point lights add to it.
// The first active, enabled one counts; a scene without one is drawn unlit (full brightness).
#include "platform/core/GameObject.h"

namespace tl {

class AmbientLight : public Component {
public:
    Color color{0.08f, 0.08f, 0.12f, 1};

    static void describe(TypeBuilder<AmbientLight>& t);
};

}  // namespace tl
