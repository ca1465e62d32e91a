#pragma once
// Draws one sprite at its object's position, rotation and scale, in the sorted world pass of
// every camera that sees its layer. Emissive sprites are drawn after the light map, unlit.
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"

namespace tl {

class SpriteRenderer : public Component {
public:
    SpriteHandle sprite;
    /// Multiplies the sprite's pixels; alpha fades it.
    Color color{1, 1, 1, 1};
    /// Lower draws first; equal orders draw farther (greater z) first, then in creation order.
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;
    /// Drawn after the light pass, so it glows in the dark.
    bool emissive = false;

    static void describe(TypeBuilder<SpriteRenderer>& t);
};

}  // namespace tl
