/*
 * Registers the light's colour as a field named "color".
 */
#include "platform/render/AmbientLight.h"

namespace tl {

void AmbientLight::describe(TypeBuilder<AmbientLight>& t) { t.field("color", &AmbientLight::color); }

}  // namespace tl
