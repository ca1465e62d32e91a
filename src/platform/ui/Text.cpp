/*
 * Draws a label from a texture that is remade only when its inputs change. draw resolves the
 * alignment, builds a Key from all that shapes the pixels, compares it with the stored one and
 * renders on a difference. Colour, alpha and position stay out of the Key and are applied at each
 * draw, so fading or moving a label needs no new texture.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Painter.h"

namespace tl::ui {

namespace {
DrawParams tinted(Color c) {
    DrawParams d;
    d.tint = c;
    return d;
}
}  // namespace

void Text::describe(TypeBuilder<Text>& t) {
    t.field("text", &Text::text);
    t.field("fontSize", &Text::fontSize);
    t.field("color", &Text::color);
    t.field("alignment", &Text::alignment);
    t.field("wrap", &Text::wrap);
}

namespace {

struct Anchor {
    const char* name;
    float x;  // 0 left .. 1 right
    float y;  // 0 bottom .. 1 top
};
constexpr std::array<Anchor, 9> kAnchors = {{
    {"UpperLeft", 0, 1}, {"UpperCenter", 0.5f, 1}, {"UpperRight", 1, 1},
    {"MiddleLeft", 0, 0.5f}, {"MiddleCenter", 0.5f, 0.5f}, {"MiddleRight", 1, 0.5f},
    {"LowerLeft", 0, 0}, {"LowerCenter", 0.5f, 0}, {"LowerRight", 1, 0},
}};

// The match is exact, including case; draw handles an unknown name.
std::optional<Anchor> anchorFor(const std::string& name) {
    for (const Anchor& a : kAnchors)
        if (name == a.name) return a;
    return std::nullopt;
}

}  // namespace

void Text::reportMissingGlyphs(FontCache& fonts, const std::string& shown) {
    const std::vector<std::string> missing = fonts.missingGlyphs(shown);
    if (missing.empty()) return;
    std::string letters;
    for (const std::string& m : missing) letters += (letters.empty() ? "" : " ") + m;
    // Compares the joined list, not the text, so a label whose changing text keeps lacking the
    // same letters is logged once.
    if (letters == reportedGlyphs_) return;
    reportedGlyphs_ = letters;
    logError("Text on " + gameObject().path() + ": the font \"" + fonts.path() + "\" cannot draw " + letters +
             " of \"" + shown + "\" (the text must be UTF-8)");
}

void Text::draw(Painter& p, const UiNode& n) {
    auto anchor = anchorFor(alignment);
    if (!anchor) {
        if (reported_ != alignment) {
            reported_ = alignment;
            logError("Text on " + gameObject().path() + ": alignment \"" + alignment +
                     "\" is not one of UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, "
                     "MiddleRight, LowerLeft, LowerCenter, LowerRight");
        }
        // An unknown alignment still draws, as UpperLeft.
        anchor = kAnchors[0];
    }
    // Rasterise at the canvas's scale; press feedback and other object scales only stretch it.
    const Vec2 stretch = n.scale / n.canvasScale;
    const int pixelSize = static_cast<int>(std::lround(static_cast<float>(fontSize) * n.canvasScale));
    // The texture is stretched after wrapping, so the width is divided first: a rectangle 300 wide
    // at stretch 1.5 wraps at 200. Without a positive stretch wrapping is off, which also avoids
    // dividing by zero.
    const int wrapWidth =
        wrap && stretch.x > 0 ? static_cast<int>(std::lround(n.rect.size().x / stretch.x)) : 0;
    const LineAlign align = anchor->x < 0.25f ? LineAlign::Left : anchor->x > 0.75f ? LineAlign::Right : LineAlign::Center;
    // The font path is part of the key, so changing the font file renders the label again.
    Key key{text, pixelSize, std::max(0, wrapWidth), static_cast<int>(align), p.fonts().path()};
    if (!(key == key_)) {
        // Must run before key_ is overwritten, as it compares old with new. A change of size or
        // wrapping alone skips the glyph check.
        if (key.text != key_.text || key.font != key_.font) reportMissingGlyphs(p.fonts(), key.text);
        // Stored even if render returns nullptr, so a failed render is not tried again until an
        // input changes.
        key_ = std::move(key);
        texture_ = p.fonts().render(key_.text, key_.pixelSize, key_.wrapWidth, align);
    }
    if (!texture_) return;

    const Vec2 size{static_cast<float>(texture_->width()) * stretch.x, static_cast<float>(texture_->height()) * stretch.y};
    // The free space is shared out by the anchor: 80 spare pixels at x 0.5 put the text 40 from
    // the left. Text larger than the rectangle makes this negative and sticks out, equally on both
    // sides when centred.
    const Vec2 room = n.rect.size() - size;
    const Vec2 min{n.rect.min.x + room.x * anchor->x, n.rect.min.y + room.y * anchor->y};
    const Color c{color.r, color.g, color.b, color.a * n.alpha};
    if (c.a <= 0) return;
    p.graphics().drawTexture(*texture_, std::nullopt, p.toScreen(UiRect{min, min + size}), tinted(c));
}

}  // namespace tl::ui
