/*
 * Binds each setting of the screen-effects component to a field name for reflection; the names are
 * strings, separate from the members.
 */
#include "platform/render/ScreenEffects.h"

namespace tl {

void ScreenEffects::describe(TypeBuilder<ScreenEffects>& t) {
    t.field("vignetteIntensity", &ScreenEffects::vignetteIntensity);
    t.field("vignetteColor", &ScreenEffects::vignetteColor);
    t.field("tint", &ScreenEffects::tint);
    t.field("saturation", &ScreenEffects::saturation);
    t.field("contrast", &ScreenEffects::contrast);
}

}  // namespace tl
