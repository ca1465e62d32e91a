/*
 * Draws a row of icons and a column of changing text labels through a render overlay. Registering
 * the overlay hands the render system a callback into this object, which then renders each label
 * to a new texture on every draw. The object must therefore stay at its address, and the render
 * system must outlive it.
 */
#include "BenchHud.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>
#include <stdexcept>

#include "platform/render/RenderSystem.h"

namespace tl::bench {

BenchHud::BenchHud(RenderSystem& rs, SpriteHandle icon, const std::string& fontPath) : rs_(rs), icon_(std::move(icon)) {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("TTF_Init: ") + TTF_GetError());
    font_ = TTF_OpenFont(fontPath.c_str(), 28);
    if (!font_) throw std::runtime_error("cannot open font " + fontPath + ": " + TTF_GetError());
    overlay_ = rs_.addOverlay(0, [this](Graphics& g) { draw(g); });
}

BenchHud::~BenchHud() {
    // The overlay goes first so that no draw can reach a closed font, and the font is closed
    // before the library shuts down.
    rs_.removeOverlay(overlay_);
    if (font_) TTF_CloseFont(font_);
    TTF_Quit();
}

TextureHandle BenchHud::text(const std::string& s) {
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font_, s.c_str(), SDL_Color{255, 240, 200, 255});
    if (!rendered) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return nullptr;
    Image img(rgba->w, rgba->h);
    // Copied row by row because a surface's pitch may be larger than its width times 4 bytes,
    // while the image is tightly packed.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&img.rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->w) * 4],
                    static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch, static_cast<std::size_t>(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return Texture::create(std::move(img), "label", true);
}

void BenchHud::draw(Graphics& g) {
    for (int i = 0; i < 3; ++i)
        g.drawTexture(*icon_->texture, icon_->region, {24.0f + 56.0f * static_cast<float>(i), 20, 48, 48});
    // The values follow the frame count, taking 3600 frames as a minute: frame 3725 gives "Oil
    // 75%", "Time 1:2" and "Torches 1". Seconds are not padded.
    const std::string labels[] = {"Oil " + std::to_string(100 - frame % 100) + "%",
                                  "Time " + std::to_string(frame / 3600) + ":" + std::to_string(frame / 60 % 60),
                                  "Torches " + std::to_string(frame % 7), "Frame " + std::to_string(frame)};
    float y = 84;
    for (const std::string& s : labels) {
        // A label that could not be rendered is skipped and takes up no height.
        if (TextureHandle t = text(s)) {
            g.drawTexture(*t, std::nullopt, {24, y, static_cast<float>(t->width()), static_cast<float>(t->height())});
            y += static_cast<float>(t->height()) + 4;
        }
    }
    ++frame;
}

}  // namespace tl::bench
