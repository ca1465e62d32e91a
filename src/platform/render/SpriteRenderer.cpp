/*
 * Registers SpriteRenderer's fields with the type builder under the names given here; sortingOrder
 * and emissive are the two not marked with looks().
 */
#include "platform/render/SpriteRenderer.h"

namespace tl {

void SpriteRenderer::describe(TypeBuilder<SpriteRenderer>& t) {
    t.field("sprite", &SpriteRenderer::sprite).looks();
    t.field("color", &SpriteRenderer::color).looks();
    t.field("sortingOrder", &SpriteRenderer::sortingOrder);
    t.field("flipX", &SpriteRenderer::flipX).looks();
    t.field("flipY", &SpriteRenderer::flipY).looks();
    t.field("emissive", &SpriteRenderer::emissive);
}

}  // namespace tl
