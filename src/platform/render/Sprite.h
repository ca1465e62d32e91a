#pragma once
// Contract other modules build on: the Sprite asset, a region of a texture with a pivot and a
// scale in pixels per unit. Sprites are immutable and shared (std::shared_ptr<const Sprite>), as
// a component field of kind "sprite". SpriteSheet.h loads them from text files.
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace tl {

// Declared by the core's FieldType.h (which needs the whole scene layer to compile).
template <class T>
struct AssetKind;

/// A rectangle of whole pixels, x and y from the top-left.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

struct Sprite {
    /// "file#frame", e.g. "test/character#walk1"; what data files name it by.
    std::string name;
    TextureHandle texture;
    PixelRect region;
    /// The point the object's position sits on, 0..1 across the region from its bottom-left.
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 16;

    /// Size in world units at scale 1.
    Vec2 size() const {
        return {static_cast<float>(region.w) / pixelsPerUnit, static_cast<float>(region.h) / pixelsPerUnit};
    }
};

using SpriteHandle = std::shared_ptr<const Sprite>;

template <>
struct AssetKind<Sprite> {
    static constexpr const char* name = "sprite";
};

}  // namespace tl
