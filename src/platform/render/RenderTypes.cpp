/*
 * Enters the nine component types of the render module in the reflection registry with one call. A
 * new component needs its header included here, its own TL_REGISTER line, and its name in the list
 * the header's comment gives.
 */
#include "platform/render/RenderTypes.h"

#include "platform/render/AmbientLight.h"
#include "platform/render/Camera.h"
#include "platform/render/LightOccluder.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/PointLight.h"
#include "platform/render/ScreenEffects.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TileMapRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace tl {

void registerRenderTypes() {
    TL_REGISTER(Camera);
    TL_REGISTER(SpriteRenderer);
    TL_REGISTER(TileMapRenderer);
    TL_REGISTER(TrailRenderer);
    TL_REGISTER(ParticleEmitter);
    TL_REGISTER(PointLight);
    TL_REGISTER(AmbientLight);
    TL_REGISTER(LightOccluder);
    TL_REGISTER(ScreenEffects);
}

}  // namespace tl
