#pragma once
// A box that stops point lights (a wall, a closed door): a light casts its shadow behind it
// while the object is active and the occluder enabled. The box is centred on the object plus
// offset, in the object's space, so it turns and scales with it. Light still reaches faceDepth
// into the box from the faces it falls on, fading as it goes, so that a wall is lit on its
// side toward the light; it goes on through touching boxes but never out of the far side.
// A light inside the box (a torch set into a wall) shines from the box's nearest open face.
#include "platform/core/GameObject.h"

namespace tl {

class LightOccluder : public Component {
public:
    Vec2 offset;
    /// Width and height in the object's local units.
    Vec2 size{1, 1};
    /// World units the light reaches into the box.
    float faceDepth = 1;

    static void describe(TypeBuilder<LightOccluder>& t);
};

}  // namespace tl
