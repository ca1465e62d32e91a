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

}  // namespace

void Image::draw(Painter& p, const UiNode& n) {
    const float f = std::clamp(fillAmount, 0.0f, 1.0f);
    auto direction = parseDirection(fillDirection);
    if (!direction && reported_ != fillDirection) {
        reported_ = fillDirection;
        logError("Image on " + gameObject().path() + ": fillDirection \"" + fillDirection + "\" is not " + kDirectionNames);
    }
    const Cut cut = cutFor(direction.value_or(Direction::LeftToRight), f);
    if (f <= 0) return;
    Color c = times(times(color, stateTint_), Color{1, 1, 1, n.alpha});
    if (c.a <= 0) return;
    const Rect r = p.toScreen(n.rect);
    const Rect dst{r.x + r.w * cut.x0, r.y + r.h * cut.y0, r.w * (cut.x1 - cut.x0), r.h * (cut.y1 - cut.y0)};
    if (!sprite || !sprite->texture) {
        p.graphics().fillRect(dst, c);
        return;
    }
    const Texture& tex = *sprite->texture;
    if (f >= 1) {
        p.graphics().drawTexture(tex, sprite->region, dst, tinted(c));
        return;
    }
    // A partial fill cuts the sprite by texture coordinates, finer than whole pixels.
    const PixelRect& g = sprite->region;
    const float tw = static_cast<float>(std::max(1, tex.width())), th = static_cast<float>(std::max(1, tex.height()));
    auto uv = [&](float fx, float fy) {
        return Vec2{(static_cast<float>(g.x) + static_cast<float>(g.w) * fx) / tw,
                    (static_cast<float>(g.y) + static_cast<float>(g.h) * fy) / th};
    };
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
