/*
 * Packs the frames of one sheet into a single texture and makes a sprite for each. A first pass
 * gives every frame a place on a shelf, which settles the atlas size before the image is made;
 * then the pixels are copied and the sprites built. The list of places runs parallel to the
 * frames, so index i means the same frame in all three steps.
 */
#include "platform/render/SpriteSheetPacker.h"

#include <algorithm>

namespace tl {

namespace {
constexpr int kMaxAtlas = 4096;  // every renderer we target takes textures this big
constexpr int kShelfWidth = 1024;
constexpr int kPad = 1;
}  // namespace

SpriteSheetResult packSheet(const std::string& file, const std::vector<FrameText>& frames, float pixelsPerUnit,
                            std::optional<SpriteError>& error) {
    // Place frames left to right on shelves as wide as the widest frame or kShelfWidth.
    int shelfWidth = kShelfWidth;
    // Both pads are counted, so even the widest frame fits at the start of a shelf.
    for (const FrameText& f : frames) shelfWidth = std::max(shelfWidth, static_cast<int>(f.width) + 2 * kPad);
    std::vector<PixelRect> places;
    int x = 0, y = 0, shelfHeight = 0, width = 0;
    for (const FrameText& f : frames) {
        const int w = static_cast<int>(f.width), h = static_cast<int>(f.rows.size());
        // A 16-pixel frame takes 18, so 56 fit on a 1024 shelf (1008) and the 57th, which would
        // reach 1026, opens a new shelf below the tallest frame of this one.
        if (x + w + 2 * kPad > shelfWidth) {
            x = 0;
            y += shelfHeight;
            shelfHeight = 0;
        }
        places.push_back({x + kPad, y + kPad, w, h});
        x += w + 2 * kPad;
        width = std::max(width, x);
        shelfHeight = std::max(shelfHeight, h + 2 * kPad);
    }
    const int height = y + shelfHeight;
    if (width > kMaxAtlas || height > kMaxAtlas) {
        error = SpriteError{file, 0, "the frames need a " + std::to_string(width) + " x " + std::to_string(height) +
                                         " texture, more than " + std::to_string(kMaxAtlas) + " a side: split the file"};
        return {std::nullopt, error};
    }

    Image atlas(width, height);
    for (std::size_t i = 0; i < frames.size(); ++i)
        for (std::size_t r = 0; r < frames[i].rows.size(); ++r) {
            const auto& row = frames[i].rows[r];
            std::uint8_t* dst = &atlas.rgba[(static_cast<std::size_t>(places[i].y) + r) * static_cast<std::size_t>(width) * 4 +
                                            static_cast<std::size_t>(places[i].x) * 4];
            // std::copy returns the end of what it wrote, so dst moves on four bytes a pixel.
            for (const auto& px : row) dst = std::copy(px.begin(), px.end(), dst);
        }

    SpriteSheet sheet;
    sheet.name = file;
    sheet.texture = Texture::create(std::move(atlas), file);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        auto s = std::make_shared<Sprite>();
        s->name = file + "#" + frames[i].name;
        s->texture = sheet.texture;
        s->region = places[i];
        s->pivot = frames[i].pivot;
        s->pixelsPerUnit = pixelsPerUnit;
        sheet.frames.push_back(std::move(s));
    }
    return {std::move(sheet), std::nullopt};
}

}  // namespace tl
