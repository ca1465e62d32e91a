#pragma once
// An interface text label drawn in the object's rectangle. The text is rasterised once at the
// canvas's pixel size and kept as a texture until the text, size, wrap width or alignment
// changes, so setting the same text every frame costs nothing.
#include <string>

#include "platform/render/Texture.h"
#include "platform/ui/Widget.h"

namespace tl::ui {

class FontCache;

class Text : public Widget {
public:
    std::string text;
    /// Height of a line in canvas units.
    int fontSize = 32;
    Color color{1, 1, 1, 1};
    /// Where the text sits in the rectangle: "UpperLeft", "UpperCenter", "UpperRight",
    /// "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight".
    std::string alignment = "UpperLeft";
    /// Break lines that are wider than the rectangle.
    bool wrap = true;

    static void describe(TypeBuilder<Text>& t);

    void draw(Painter& p, const UiNode& n) override;

    /// The texture drawn last (nullptr before the first draw or for empty text); for tests.
    const TextureHandle& texture() const { return texture_; }

private:
    struct Key {
        std::string text;
        int pixelSize = 0, wrapWidth = 0, align = 0;
        std::string font;
        bool operator==(const Key&) const = default;
    };
    void reportMissingGlyphs(FontCache& fonts, const std::string& shown);

    Key key_;
    TextureHandle texture_;
    std::string reported_;        // the bad alignment already logged
    std::string reportedGlyphs_;  // the letters the font lacks, already logged
};

}  // namespace tl::ui
