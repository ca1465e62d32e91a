#pragma once
// Contract other modules build on: a texture is immutable pixels shared through TextureHandle.
// Any Graphics backend can draw it: the backend uploads it on first use and keeps its own copy
// in the texture's backend slot, released when the last handle goes. So textures can be made
// (sprite sheets, rendered text) before any window exists and without knowing the backend.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Image.h"

namespace tl {

class Texture;
/// The opaque, shared texture handle that sprites, UI images and text hold.
using TextureHandle = std::shared_ptr<const Texture>;

class Texture {
public:
    /// Makes a texture of these pixels; name is for error messages ("sprites/torch.txt").
    /// Pixel art is drawn with nearest filtering; smooth ones (gradients, text) are filtered.
    static TextureHandle create(Image pixels, std::string name = {}, bool smooth = false);

    int width() const { return pixels_.width; }
    int height() const { return pixels_.height; }
    const Image& pixels() const { return pixels_; }
    const std::string& name() const { return name_; }
    bool smooth() const { return smooth_; }
    /// Whether every pixel of the w x h rectangle at (x, y) is fully opaque (false when it
    /// reaches outside), so that drawing it may skip blending. Rendering only: the table it
    /// reads is made on the first call.
    bool opaqueIn(int x, int y, int w, int h) const;
    /// Unique for the run of the program; never reused, so backends may key caches on it.
    std::uint64_t id() const { return id_; }

    /// For backends only: the uploaded copy, tagged with the backend that made it (a serial
    /// never reused, as an address could be by a later backend).
    struct Upload {
        std::uint64_t owner = 0;
        std::shared_ptr<void> handle;
    };
    Upload& upload() const { return upload_; }

    Texture(Image pixels, std::string name, bool smooth);

private:
    Image pixels_;
    std::string name_;
    std::uint64_t id_;
    bool smooth_;
    mutable Upload upload_;
    mutable std::vector<std::uint32_t> seeThrough_;  // summed counts of pixels not fully opaque
};

}  // namespace tl
