// Tomblight: the command line and the real main loop.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameModules.h"
#include "platform/core/World.h"

namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;

int runHeadless(tl::World& world, const tl::app::Options& o) {
    for (long f = 0; !o.frames || f < *o.frames; ++f) world.step(kHeadlessFrame);
    return 0;
}

int runWindowed(tl::World& world) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "tomblight: cannot open a window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Tomblight", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "tomblight: cannot open a window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    auto last = std::chrono::steady_clock::now();
    for (bool running = true; running;) {
        for (SDL_Event e; SDL_PollEvent(&e);) {
            if (e.type == SDL_QUIT) running = false;
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) running = false;
        }
        auto now = std::chrono::steady_clock::now();
        world.step(std::chrono::duration<float>(now - last).count());
        last = now;
        SDL_SetRenderDrawColor(renderer, 8, 8, 12, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = tl::app::parseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "tomblight: %s\n", parsed.error.c_str());
        return 2;
    }
    const auto& o = parsed.options;
    if (o.help) {
        std::fputs(tl::app::usage().c_str(), stdout);
        return 0;
    }
    if (o.version) {
        std::printf("tomblight %s\n", TOMBLIGHT_VERSION);
        return 0;
    }
    tl::app::registerGameTypes();
    tl::WorldOptions wo;
    wo.headless = o.headless;
    wo.seed = o.seedGiven ? o.seed
                          : (o.headless ? 1u : static_cast<std::uint64_t>(
                                                   std::chrono::steady_clock::now().time_since_epoch().count()));
    tl::World world(wo);
    return o.headless ? runHeadless(world, o) : runWindowed(world);
}
