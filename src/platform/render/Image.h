#pragma once
// Contract other modules build on: plain RGBA pixels in memory (sprite sheets, text, screenshots).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace tl {

/// Straight (not premultiplied) RGBA, 8 bits a channel, rows top to bottom, 4 bytes a pixel.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    Image() = default;
    /// A width x height image filled with one colour.
    Image(int w, int h, Color fill = {0, 0, 0, 0});
    bool empty() const { return width <= 0 || height <= 0; }
    /// Pixel (x, y) from the top-left as a colour 0..1; transparent black outside the image.
    Color at(int x, int y) const;
    void set(int x, int y, Color c);
};

/// Writes a PNG file; false (and a logged error naming the path) when it cannot.
bool savePng(const Image& image, const std::string& path);

}  // namespace tl
