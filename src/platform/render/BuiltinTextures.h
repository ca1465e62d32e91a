#pragma once
// Private to rendering: the made-up textures lights, particles and the vignette draw with.
#include "platform/render/Texture.h"

namespace tl {

/// White with alpha (1 - d / r) ^ falloff out to the circle's edge; falloff kept to 0.25 steps.
const TextureHandle& lightTexture(float falloff);
/// Brightness of a light at distance d of radius r, as lightTexture draws it.
float lightAt(float d, float radius, float falloff);
/// White with alpha rising from the middle towards the corners (0 in the centre, 1 at the corners).
const TextureHandle& vignetteTexture();
/// A small soft white dot, the particle of emitters without a sprite.
const TextureHandle& dotTexture();

}  // namespace tl
