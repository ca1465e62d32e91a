/*
 * Registers the box's offset, size and face depth with the type builder by name.
 */
#include "platform/render/LightOccluder.h"

namespace tl {

void LightOccluder::describe(TypeBuilder<LightOccluder>& t) {
    t.field("offset", &LightOccluder::offset);
    t.field("size", &LightOccluder::size);
    t.field("faceDepth", &LightOccluder::faceDepth);
}

}  // namespace tl
