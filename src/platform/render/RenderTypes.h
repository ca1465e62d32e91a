#pragma once
// Registration of the render module's components with the reflection registry.

namespace tl {

/// Registers Camera, SpriteRenderer, TileMapRenderer, TrailRenderer, ParticleEmitter,
/// PointLight, AmbientLight, LightOccluder and ScreenEffects. Idempotent; tests call it in their fixture.
void registerRenderTypes();

}  // namespace tl
