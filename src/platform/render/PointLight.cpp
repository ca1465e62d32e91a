#include "platform/render/PointLight.h"

namespace tl {

void PointLight::describe(TypeBuilder<PointLight>& t) {
    t.field("radius", &PointLight::radius);
    t.field("color", &PointLight::color);
    t.field("intensity", &PointLight::intensity);
    t.field("falloff", &PointLight::falloff);
    t.field("sourceRadius", &PointLight::sourceRadius);
}

}  // namespace tl
