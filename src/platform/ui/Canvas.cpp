#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace tl::ui {

void Canvas::describe(TypeBuilder<Canvas>& t) {
    t.field("referenceResolution", &Canvas::referenceResolution);
    t.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    t.field("sortingOrder", &Canvas::sortingOrder);
}

float Canvas::scaleFactor(PixelSize screen) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.w <= 0 || screen.h <= 0) return 1;
    // Blend in log space so that halving one side and doubling the other cancel out.
    const float w = std::log2(static_cast<float>(screen.w) / referenceResolution.x);
    const float h = std::log2(static_cast<float>(screen.h) / referenceResolution.y);
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(w + (h - w) * m);
}

}  // namespace tl::ui
