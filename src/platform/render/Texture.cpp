#include "platform/render/Texture.h"

#include <atomic>

namespace tl {

namespace {
std::atomic<std::uint64_t> nextTextureId{1};
}

Texture::Texture(Image pixels, std::string name, bool smooth)
    : pixels_(std::move(pixels)), name_(std::move(name)), id_(nextTextureId.fetch_add(1)), smooth_(smooth) {}

TextureHandle Texture::create(Image pixels, std::string name, bool smooth) {
    return std::make_shared<const Texture>(std::move(pixels), std::move(name), smooth);
}

}  // namespace tl
