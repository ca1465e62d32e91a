#pragma once
// The screen-effects volume: while enabled on an active object it grades every camera with
// postProcessing set, after lights and emissive sprites. The first active one counts.
#include "platform/core/GameObject.h"

namespace tl {

class ScreenEffects : public Component {
public:
    /// 0 none; 1 darkens the corners fully to vignetteColor.
    float vignetteIntensity = 0.35f;
    Color vignetteColor{0, 0, 0, 1};
    /// Multiplies the picture.
    Color tint{1, 1, 1, 1};
    /// 1 unchanged, 0 grey.
    float saturation = 1;
    /// 1 unchanged; above 1 pushes colours away from mid grey, below 1 pulls them to it.
    float contrast = 1;

    static void describe(TypeBuilder<ScreenEffects>& t);
};

}  // namespace tl
