// The interface's cost per frame beside the bare work: the benchmark world's HUD (3 icons and 4
// text labels rewritten every frame) laid out and drawn by UiSystem on SDL's software renderer,
// against the same icons and labels drawn with bare SDL_ttf and SDL_Renderer calls. Two cases:
// labels set to the text they already show (the texture cache holds), and labels whose text
// changes every frame (each is rasterised again, as a running timer's would be).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SdlGraphics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontCache.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"
#include "Stats.h"

namespace tl::bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 1280, kHeight = 720, kFrames = 600, kFontPixels = 24;

double nanos(Clock::time_point a, Clock::time_point b) {
    return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(b - a).count());
}

// With changing off every frame gets frame 0's text: "100%", "0", "0:0", "x 0". With it on, each
// label differs from the frame before; frame 125 gives "75%", "5", "2:5", "x 2".
std::array<std::string, 4> labels(int frame, bool changing) {
    const int f = changing ? frame : 0;
    return {std::to_string(100 - f % 100) + "%", std::to_string(f % 10), std::to_string(f / 60) + ":" + std::to_string(f % 60),
            "x " + std::to_string(f % 3)};
}

// Anchors and pivot share one point, so pos is the distance between the same corner of the parent
// and of the widget.
ui::RectTransform& place(GameObject& o, Vec2 anchor, Vec2 pos, Vec2 size) {
    auto& rt = o.addComponent<ui::RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return rt;
}

/// The bare work: the same draws straight through SDL on a software renderer of the same size.
class RawHud {
public:
    // Nothing here throws: a failed renderer or font stays null, and ok() has to be asked before
    // the first frame().
    RawHud() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        TTF_Init();
        font_ = TTF_OpenFont(ui::kDefaultFontPath, kFontPixels);
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
        // The bytes ff 30 30 ff read the same in either byte order, so this is opaque red on every
        // machine, close to the engine icon's 1, 0.2, 0.2.
        SDL_FillRect(icon, nullptr, 0xff3030ffu);
        icon_ = SDL_CreateTextureFromSurface(renderer_, icon);
        SDL_FreeSurface(icon);
    }
    // Order matters: textures go before their renderer, the font before TTF_Quit, and the surface
    // last because the renderer draws into it.
    ~RawHud() {
        for (SDL_Texture* t : cached_) SDL_DestroyTexture(t);
        SDL_DestroyTexture(icon_);
        TTF_CloseFont(font_);
        TTF_Quit();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    bool ok() const { return renderer_ && font_; }

    void frame(const std::array<std::string, 4>& text, bool changing) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        for (int i = 0; i < 3; ++i) {
            SDL_FRect dst{20.0f + 60.0f * static_cast<float>(i), 20, 48, 48};
            SDL_RenderCopyF(renderer_, icon_, nullptr, &dst);
        }
        for (std::size_t i = 0; i < text.size(); ++i) {
            SDL_Texture* t = nullptr;
            // An unchanging label is rasterised on the first frame only. Labels are visited in
            // order, so push_back lands at index i; from then on the text passed in is ignored,
            // which holds only while labels() keeps returning the same strings.
            if (changing || cached_.size() <= i) {
                SDL_Surface* s = TTF_RenderUTF8_Blended(font_, text[i].c_str(), SDL_Color{255, 255, 255, 255});
                t = SDL_CreateTextureFromSurface(renderer_, s);
                SDL_FreeSurface(s);
                if (!changing) cached_.push_back(t);
            } else {
                t = cached_[i];
            }
            int w = 0, h = 0;
            SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
            // The texture's own size, so nothing is scaled. The left edge, 1280 - 220 = 1060, is
            // that of the engine's label box: 1280 - 20 - 200.
            SDL_FRect dst{static_cast<float>(kWidth - 220), 20.0f + 40.0f * static_cast<float>(i), static_cast<float>(w),
                          static_cast<float>(h)};
            SDL_RenderCopyF(renderer_, t, nullptr, &dst);
            if (changing) SDL_DestroyTexture(t);
        }
        // SDL may hold draws back until the present, so it belongs inside the timed span.
        SDL_RenderPresent(renderer_);
    }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    TTF_Font* font_ = nullptr;
    SDL_Texture* icon_ = nullptr;
    std::vector<SDL_Texture*> cached_;
};

// One iteration is a whole run of kFrames on a fresh world and a fresh raw side; both draw each
// frame in turn, and the medians are compared.
void HudFrame(benchmark::State& state) {
    const bool changing = state.range(0) != 0;
    registerUiTypes();
    for (auto _ : state) {
        // Declared before the world, which is given a reference to it: locals are destroyed in
        // reverse, so the world goes first.
        auto graphics = SdlGraphics::software(kWidth, kHeight);
        RawHud raw;
        if (!graphics || !raw.ok()) {
            state.SkipWithError("no software renderer or font");
            break;
        }
        World world;
        world.system<RenderSystem>().setGraphics(*graphics);
        world.system<ui::UiSystem>();
        GameObject& canvas = world.createObject("Canvas");
        // The same size as the output, so the widgets can use the raw side's pixel distances.
        canvas.addComponent<ui::Canvas>().referenceResolution = {kWidth, kHeight};
        auto heart = std::make_shared<Sprite>();
        heart->texture = Texture::create(Image(16, 16, {1, 0.2f, 0.2f, 1}), "heart");
        heart->region = {0, 0, 16, 16};
        for (int i = 0; i < 3; ++i) {
            GameObject& o = world.createObject("Heart" + std::to_string(i), &canvas);
            place(o, {0, 1}, {20.0f + 60.0f * static_cast<float>(i), -20}, {48, 48});
            o.addComponent<ui::Image>().sprite = heart;
        }
        std::vector<ui::Text*> texts;
        for (int i = 0; i < 4; ++i) {
            GameObject& o = world.createObject("Label" + std::to_string(i), &canvas);
            place(o, {1, 1}, {-20, -20.0f - 40.0f * static_cast<float>(i)}, {200, 40});
            auto& t = o.addComponent<ui::Text>();
            t.fontSize = kFontPixels;
            texts.push_back(&t);
        }

        std::vector<double> engineNs, rawNs;
        for (int f = 0; f < kFrames; ++f) {
            const auto text = labels(f, changing);
            // The strings are built before the clock starts, so neither side pays for them;
            // handing them to the widgets counts as engine work. t1 ends the engine's span and
            // begins the raw one.
            const auto t0 = Clock::now();
            for (std::size_t i = 0; i < texts.size(); ++i) texts[i]->text = text[i];
            world.step(1.0f / 60);
            const auto t1 = Clock::now();
            raw.frame(text, changing);
            const auto t2 = Clock::now();
            // Leaves 540 of the 600 frames as samples.
            if (f >= 60) {  // warm-up frames fill the caches
                engineNs.push_back(nanos(t0, t1));
                rawNs.push_back(nanos(t1, t2));
            }
        }
        const double engine = median(engineNs), bare = median(rawNs);
        // The time reported is one median frame, not the run: 250000 ns becomes 0.00025 s, shown
        // as 250 us. The counters are overwritten by each iteration, so the last one's values
        // stay.
        state.SetIterationTime(engine * 1e-9);
        state.counters["engine_us"] = engine * 1e-3;
        state.counters["raw_us"] = bare * 1e-3;
        state.counters["ratio"] = engine / bare;
    }
}
// The count is fixed because each iteration reports a single frame's time but runs 600; left to
// choose, the library would repeat it very many times to reach its minimum time.
BENCHMARK(HudFrame)->Arg(0)->Arg(1)->ArgNames({"changing"})->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tl::bench

BENCHMARK_MAIN();
