/*
 * Draws text into textures with SDL_ttf, keeping one open font per pixel size, and reports
 * characters the font lacks. Both render and missingGlyphs get their font through Impl::font,
 * which opens a size on first use and gives null when SDL_ttf did not start or the path failed.
 * Finished textures are not kept here, so each successful render call draws anew.
 */
#include "platform/ui/FontCache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/core/Log.h"

namespace tl::ui {

struct FontCache::Impl {
    std::string path;
    bool ttf = false;
    bool failed = false;  // this path could not be opened; logged once
    std::map<int, TTF_Font*> sizes;

    void close() {
        for (auto& [size, font] : sizes) TTF_CloseFont(font);
        sizes.clear();
    }
    TTF_Font* font(int size) {
        if (auto it = sizes.find(size); it != sizes.end()) return it->second;
        // Sizes already open are served above even after a failure; failed stops only new ones,
        // until setPath clears it.
        if (failed || !ttf) return nullptr;
        TTF_Font* f = TTF_OpenFont(path.c_str(), size);
        if (!f) {
            failed = true;
            logError("interface font \"" + path + "\" cannot be opened: " + TTF_GetError() +
                     " (install fonts-dejavu-core or set another font path)");
            return nullptr;
        }
        sizes[size] = f;
        return f;
    }
};

FontCache::FontCache(std::string path) : impl_(std::make_unique<Impl>()) {
    impl_->path = std::move(path);
    impl_->ttf = TTF_Init() == 0;
    if (!impl_->ttf) logError(std::string("SDL_ttf cannot start: ") + TTF_GetError());
}

FontCache::~FontCache() {
    // Fonts must be closed while SDL_ttf is still running; TTF_Quit is paired only with a TTF_Init
    // that succeeded.
    impl_->close();
    if (impl_->ttf) TTF_Quit();
}

void FontCache::setPath(std::string path) {
    impl_->close();
    impl_->path = std::move(path);
    impl_->failed = false;
}

const std::string& FontCache::path() const { return impl_->path; }

TextureHandle FontCache::render(const std::string& text, int pixelSize, int wrapWidth, LineAlign align) {
    if (text.empty() || pixelSize <= 0) return nullptr;
    TTF_Font* font = impl_->font(pixelSize);
    if (!font) return nullptr;
    // The alignment is state of the shared font, so it is set at each call.
    TTF_SetFontWrappedAlign(font, align == LineAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : align == LineAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_LEFT);
    // SDL_ttf makes wrapped text as wide as the wrap width; a line that fits is drawn tight,
    // so that its alignment in the rectangle is exact.
    const SDL_Color white{255, 255, 255, 255};
    int width = 0;
    const bool oneLine = text.find('\n') == std::string::npos &&
                         (wrapWidth <= 0 || (TTF_SizeUTF8(font, text.c_str(), &width, nullptr) == 0 && width <= wrapWidth));
    // A wrap width of 0 makes SDL_ttf break only at the line breaks in the text.
    SDL_Surface* drawn = oneLine ? TTF_RenderUTF8_Blended(font, text.c_str(), white)
                                 : TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white,
                                                                  static_cast<Uint32>(std::max(0, wrapWidth)));
    if (!drawn) {
        logError("interface text \"" + text + "\" cannot be drawn: " + TTF_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before rgba is checked, so it does not leak when the conversion fails.
    SDL_FreeSurface(drawn);
    if (!rgba) return nullptr;
    Image pixels(rgba->w, rgba->h);
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    // Row by row, because pitch may be larger than the w * 4 bytes of a packed row.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(pixels.rgba.data() + static_cast<std::size_t>(y) * row, src + y * rgba->pitch, row);
    SDL_FreeSurface(rgba);
    return Texture::create(std::move(pixels), "text: " + text);
}

namespace {

/// The code points of a UTF-8 text with the bytes of each; a malformed sequence is U+FFFD.
std::vector<std::pair<char32_t, std::string>> codePoints(const std::string& s) {
    std::vector<std::pair<char32_t, std::string>> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length; 0 stands for a byte that cannot start a character. For
        // the bytes C3 A9, n is 2, cp starts as 3, and 3 * 64 + 0x29 gives 0xE9.
        const std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        bool ok = n > 0 && i + n <= s.size();
        char32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        for (std::size_t k = 1; ok && k < n; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            ok = (c >> 6) == 0x2;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            out.emplace_back(0xFFFD, "\uFFFD");
            // Skip one byte only, so a valid character right after the bad byte is kept: C3 41
            // gives U+FFFD, then A.
            ++i;
            continue;
        }
        out.emplace_back(cp, s.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace

std::vector<std::string> FontCache::missingGlyphs(const std::string& text) {
    std::vector<std::string> missing;
    TTF_Font* font = impl_->font(16);
    // An empty result therefore also comes when no font could be opened.
    if (!font) return missing;
    for (const auto& [cp, bytes] : codePoints(text)) {
        if (cp == '\n' || cp == '\t') continue;
        const bool lacking = cp == 0xFFFD || !TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp));
        if (lacking && std::find(missing.begin(), missing.end(), bytes) == missing.end()) missing.push_back(bytes);
    }
    return missing;
}

}  // namespace tl::ui
