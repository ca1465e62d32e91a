/*
 * Draws a sprite or a plain rectangle, tinted and cut to the filled fraction. draw turns the
 * direction name and the clamped fillAmount into a Cut, applies it to the node's screen rectangle,
 * and multiplies the colours. It then takes one of four paths: a plain fill without a texture,
 * nine pieces for a full fill with a border, one whole sprite for a full fill without, or two
 * triangles for a partial fill.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <array>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Direction.h"
#include "platform/ui/Painter.h"

namespace tl::ui {

void Image::describe(TypeBuilder<Image>& t) {
    t.field("sprite", &Image::sprite);
    t.field("color", &Image::color);
    t.field("fillAmount", &Image::fillAmount);
    t.field("fillDirection", &Image::fillDirection);
    t.field("blocksTouches", &Image::blocksTouches);
    t.field("border", &Image::border);
    t.field("borderScale", &Image::borderScale);
}

namespace {

DrawParams tinted(Color c) {
    DrawParams d;
    d.tint = c;
    return d;
}

/// The shown part as fractions of the rectangle: x from the left, y from the top (screen order).
struct Cut {
    float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
};

// Expects f in 0..1, which draw ensures by clamping. Since y runs downwards here, BottomToTop
// moves the top edge: f = 0.25 gives {0, 0.75, 1, 1}, the lowest quarter.
Cut cutFor(Direction d, float f) {
    switch (d) {
    case Direction::RightToLeft: return {1 - f, 0, 1, 1};
    case Direction::BottomToTop: return {0, 1 - f, 1, 1};
    case Direction::TopToBottom: return {0, 0, 1, f};
    case Direction::LeftToRight: break;
    }
    return {0, 0, f, 1};
}

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Nine pieces: the corners as they are, the edges stretched along, the middle both ways.
void drawSliced(Graphics& g, const Sprite& s, Rect dst, int border, float edge, Color c) {
    const PixelRect& r = s.region;
    // At most half the region's shorter side, so opposite corners never share source pixels: a
    // border of 8 on a 20 by 12 region becomes 6.
    const int b = std::min(border, std::min(r.w, r.h) / 2);
    // The same limit on the target side: b = 8 at edge 4 asks for 32, but a target 40 high allows
    // only 20, so corners shrink instead of overlapping.
    const float e = std::min(edge * static_cast<float>(b), std::min(dst.w, dst.h) / 2);
    const std::array<int, 4> sx{r.x, r.x + b, r.x + r.w - b, r.x + r.w};
    const std::array<int, 4> sy{r.y, r.y + b, r.y + r.h - b, r.y + r.h};
    const std::array<float, 4> dx{dst.x, dst.x + e, dst.x + dst.w - e, dst.x + dst.w};
    const std::array<float, 4> dy{dst.y, dst.y + e, dst.y + dst.h - e, dst.y + dst.h};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) {
            const PixelRect src{sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
            const Rect to{dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
            if (src.w > 0 && src.h > 0 && to.w > 0 && to.h > 0) g.drawTexture(*s.texture, src, to, tinted(c));
        }
}

}  // namespace

void Image::draw(Painter& p, const UiNode& n) {
    const float f = std::clamp(fillAmount, 0.0f, 1.0f);
    auto direction = parseDirection(fillDirection);
    // draw runs again and again, so a bad name is logged only when it differs from the last one
    // logged.
    if (!direction && reported_ != fillDirection) {
        reported_ = fillDirection;
        logError("Image on " + gameObject().path() + ": fillDirection \"" + fillDirection + "\" is not " + kDirectionNames);
    }
    const Cut cut = cutFor(direction.value_or(Direction::LeftToRight), f);
    // Comes after the direction check, so a bad name is reported even while the fill is empty.
    if (f <= 0) return;
    Color c = times(times(color, stateTint_), Color{1, 1, 1, n.alpha});
    if (c.a <= 0) return;
    const Rect r = p.toScreen(n.rect);
    // With RightToLeft at 0.25, a rectangle at x 100 and 200 wide is drawn from x 250, 50 wide.
    const Rect dst{r.x + r.w * cut.x0, r.y + r.h * cut.y0, r.w * (cut.x1 - cut.x0), r.h * (cut.y1 - cut.y0)};
    if (!sprite || !sprite->texture) {
        p.graphics().fillRect(dst, c);
        return;
    }
    const Texture& tex = *sprite->texture;
    // At a full fill every direction's cut is the whole rectangle, so dst needs no further
    // cutting. borderScale 4 at canvas scale 0.5 makes each border pixel 2 screen pixels wide.
    if (f >= 1 && border > 0) {
        drawSliced(p.graphics(), *sprite, dst, border, borderScale * n.canvasScale, c);
        return;
    }
    if (f >= 1) {
        p.graphics().drawTexture(tex, sprite->region, dst, tinted(c));
        return;
    }
    // A partial fill cuts the sprite by texture coordinates, finer than whole pixels.
    const PixelRect& g = sprite->region;
    const float tw = static_cast<float>(std::max(1, tex.width())), th = static_cast<float>(std::max(1, tex.height()));
    // Maps a fraction of the sprite's region to a fraction of the whole texture: a region at x 32,
    // 64 wide, in a texture 128 wide puts fx 0.5 at (32 + 32) / 128 = 0.5.
    auto uv = [&](float fx, float fy) {
        return Vec2{(static_cast<float>(g.x) + static_cast<float>(g.w) * fx) / tw,
                    (static_cast<float>(g.y) + static_cast<float>(g.h) * fy) / th};
    };
    // Positions and texture coordinates use the same cut, so a growing fill uncovers the picture
    // instead of squeezing it.
    const std::array<Vertex, 4> v = {
        Vertex{{dst.x, dst.y}, c, uv(cut.x0, cut.y0)},
        Vertex{{dst.x + dst.w, dst.y}, c, uv(cut.x1, cut.y0)},
        Vertex{{dst.x + dst.w, dst.y + dst.h}, c, uv(cut.x1, cut.y1)},
        Vertex{{dst.x, dst.y + dst.h}, c, uv(cut.x0, cut.y1)},
    };
    const std::array<int, 6> idx = {0, 1, 2, 0, 2, 3};
    p.graphics().drawTriangles(&tex, v, idx);
}

}  // namespace tl::ui
