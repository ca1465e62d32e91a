#pragma once
// Rasterises text with SDL_ttf into textures: one font file, opened once per pixel size.
// Owned by UiSystem; SDL_ttf types stay inside FontCache.cpp.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture.h"

namespace tl::ui {

/// The font the interface uses unless told otherwise (Debian's fonts-dejavu-core).
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

/// How wrapped lines line up with each other.
enum class LineAlign { Left, Center, Right };

class FontCache {
public:
    explicit FontCache(std::string path = kDefaultFontPath);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    /// Uses another font file from now on (closes the open sizes).
    void setPath(std::string path);
    const std::string& path() const;

    /// White text on transparent pixels, `pixelSize` high, wrapped at wrapWidth pixels (0: only
    /// at line breaks). Empty text gives nullptr; so does a font that cannot be opened, which is
    /// logged once naming the path.
    TextureHandle render(const std::string& text, int pixelSize, int wrapWidth, LineAlign align);
    /// The letters of a UTF-8 text that the font has no glyph for ("ñ", "¿"), each once, in
    /// order; a byte that is not UTF-8 shows as "\uFFFD". Empty when the font cannot be opened.
    std::vector<std::string> missingGlyphs(const std::string& text);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tl::ui
