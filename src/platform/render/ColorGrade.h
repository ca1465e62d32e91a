#pragma once
// Private to rendering: the saturation and contrast grade, done on pixels in memory because
// SDL_Renderer's fixed blending cannot mix one colour channel into another.
#include "platform/render/Image.h"

namespace tl {

struct Grade {
    float saturation = 1;  // 1 unchanged, 0 grey (Rec. 601 luma)
    float contrast = 1;    // about mid grey
    bool identity() const { return saturation == 1 && contrast == 1; }
};

/// Grades every pixel of the image in place; alpha is kept.
void applyGrade(Image& image, const Grade& grade);

}  // namespace tl
