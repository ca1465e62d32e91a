#pragma once
// Stand-in HUD for the benchmark: 3 icons and 4 text labels (SDL_ttf) rewritten every frame,
// drawn as a render overlay after the lit world, as the interface module will.
#include <memory>
#include <string>

#include "platform/render/Sprite.h"

typedef struct _TTF_Font TTF_Font;

namespace tl {
class Graphics;
class RenderSystem;
}

namespace tl::bench {

class BenchHud {
public:
    /// Opens the font; throws std::runtime_error when it cannot.
    BenchHud(RenderSystem& rs, SpriteHandle icon, const std::string& fontPath);
    ~BenchHud();
    void draw(Graphics& g);
    long frame = 0;

private:
    TextureHandle text(const std::string& s);
    RenderSystem& rs_;
    SpriteHandle icon_;
    TTF_Font* font_ = nullptr;
    int overlay_ = 0;
};

}  // namespace tl::bench
