#pragma once
// Private to rendering: the made-up textures lights and particles draw with, and the vignette's curve.
#include "platform/render/Texture.h"

namespace tl {

/// White with alpha (1 - d / r) ^ falloff out to the circle's edge; falloff kept to 0.25 steps.
const TextureHandle& lightTexture(float falloff);
/// Brightness of a light at distance d of radius r, as lightTexture draws it.
float lightAt(float d, float radius, float falloff);
/// The vignette's alpha at d (1 at the middle of an edge, sqrt 2 at a corner); 0 up to
/// kVignetteStart of the way out to a corner.
float vignetteAt(float d);
inline constexpr float kVignetteStart = 0.35f;
/// A small soft white dot, the particle of emitters without a sprite.
const TextureHandle& dotTexture();

}  // namespace tl
