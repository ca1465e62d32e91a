/*
 * Makes textures with ids from one atomic counter, and tells whether a rectangle is fully opaque
 * from a table of running sums. The table is built once and kept, which holds because the pixels
 * never change.
 */
#include "platform/render/Texture.h"

#include <atomic>

namespace tl {

namespace {
std::atomic<std::uint64_t> nextTextureId{1};
}

Texture::Texture(Image pixels, std::string name, bool smooth)
    : pixels_(std::move(pixels)), name_(std::move(name)), id_(nextTextureId.fetch_add(1)), smooth_(smooth) {}

bool Texture::opaqueIn(int x, int y, int w, int h) const {
    const int W = width(), H = height();
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > W || y + h > H) return false;
    // (W + 1) x (H + 1) sums, so that any rectangle's count is four look-ups.
    const auto stride = static_cast<std::size_t>(W) + 1;
    if (seeThrough_.empty()) {
        seeThrough_.assign(stride * (static_cast<std::size_t>(H) + 1), 0);
        for (std::size_t r = 0; r < static_cast<std::size_t>(H); ++r) {
            std::uint32_t row = 0;
            for (std::size_t c = 0; c < static_cast<std::size_t>(W); ++c) {
                row += pixels_.rgba[(r * static_cast<std::size_t>(W) + c) * 4 + 3] != 255;
                // Each entry counts the pixels above and left of its corner whose alpha is below
                // 255. Row 0 and column 0 stay 0, so rectangles at the edge need no special case.
                seeThrough_[(r + 1) * stride + c + 1] = seeThrough_[r * stride + c + 1] + row;
            }
        }
    }
    auto at = [&](int cx, int cy) { return seeThrough_[static_cast<std::size_t>(cy) * stride + static_cast<std::size_t>(cx)]; };
    // The top-left sum is added back because both subtracted areas contain it.
    return at(x + w, y + h) + at(x, y) - at(x, y + h) - at(x + w, y) == 0;
}

TextureHandle Texture::create(Image pixels, std::string name, bool smooth) {
    return std::make_shared<const Texture>(std::move(pixels), std::move(name), smooth);
}

}  // namespace tl
