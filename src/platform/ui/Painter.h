#pragma once
// What widgets draw with in the render step: the backend, the fonts, and the screen height
// that turns interface space (y up) into the backend's pixels (y down).
#include "platform/render/Graphics.h"
#include "platform/ui/FontCache.h"
#include "platform/ui/UiRect.h"

namespace tl::ui {

class Painter {
public:
    Painter(Graphics& g, FontCache& fonts, float screenHeight) : g_(g), fonts_(fonts), height_(screenHeight) {}

    Graphics& graphics() { return g_; }
    FontCache& fonts() { return fonts_; }
    Rect toScreen(const UiRect& r) const { return ui::toScreen(r, height_); }
    Vec2 toScreen(Vec2 p) const { return ui::toScreen(p, height_); }

private:
    Graphics& g_;
    FontCache& fonts_;
    float height_;
};

}  // namespace tl::ui
