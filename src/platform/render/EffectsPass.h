#pragma once
// Private to rendering: the screen-effects volume over one view, after its light and emissive
// sprites: tint (multiplied), saturation and contrast (graded in memory, only when set), then
// the vignette darkening the corners.
#include "platform/render/CameraView.h"

namespace tl {

class ScreenEffects;

void drawScreenEffects(Graphics& g, const CameraView& view, const ScreenEffects& effects);

}  // namespace tl
