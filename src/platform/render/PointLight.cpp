/*
 * Registers the light's five tunable fields with the type builder, marking each with looks().
 */
#include "platform/render/PointLight.h"

namespace tl {

void PointLight::describe(TypeBuilder<PointLight>& t) {
    t.field("radius", &PointLight::radius).looks();
    t.field("color", &PointLight::color).looks();
    t.field("intensity", &PointLight::intensity).looks();
    t.field("falloff", &PointLight::falloff).looks();
    t.field("sourceRadius", &PointLight::sourceRadius).looks();
}

}  // namespace tl
