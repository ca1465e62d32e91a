/*
 * Grades an image in place, moving each channel towards or away from the pixel's luma before the
 * contrast table is applied.
 */
#include "platform/render/ColorGrade.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tl {

void applyGrade(Image& image, const Grade& grade) {
    // Contrast is per channel: a table of 256 entries. Saturation mixes with luma, in integers.
    std::array<std::uint8_t, 256> contrast{};
    for (int i = 0; i < 256; ++i) {
        const float v = (static_cast<float>(i) / 255.0f - 0.5f) * grade.contrast + 0.5f;
        contrast[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    }
    // Fixed point with 256 as 1: saturation 0.5 gives 128, so a channel 100 above luma ends up 50
    // above it.
    const int s = static_cast<int>(std::lround(grade.saturation * 256));
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        std::uint8_t* p = &image.rgba[i];
        // The weights add up to 256, so white keeps a luma of 255.
        const int luma = (p[0] * 77 + p[1] * 150 + p[2] * 29) >> 8;
        for (int c = 0; c < 3; ++c) {
            const int mixed = luma + (((p[c] - luma) * s) >> 8);
            // Saturation above 1 can push the mix outside 0..255, so it is clamped before it
            // indexes the table.
            p[c] = contrast[static_cast<std::size_t>(std::clamp(mixed, 0, 255))];
        }
    }
}

}  // namespace tl
