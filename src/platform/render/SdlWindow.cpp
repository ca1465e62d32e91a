/*
 * Opens an SDL window with a renderer and the SdlGraphics that draws through it, passes events to
 * dispatch, and switches full screen. A step that fails while opening returns null and leaves the
 * destructor to undo what was made so far. Full screen goes through SDL or, where no window
 * manager places the window, through coverDisplay; coversDisplay_ records that the second way is
 * in force.
 */
#include "platform/render/SdlWindow.h"

#include <SDL.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/render/WindowManager.h"

namespace tl {

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowOptions& o) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logError(std::string("cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    // Made only once the video subsystem has started, because its destructor quits the subsystem
    // and SDL counts starts against quits.
    std::unique_ptr<SdlWindow> w(new SdlWindow);
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!w->window_) {
        logError(std::string("cannot open a window: ") + SDL_GetError());
        return nullptr;  // the destructor quits the video subsystem
    }
    const Uint32 vsync = o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsync);
    if (!w->renderer_) {
        logWarning(std::string("no accelerated renderer (") + SDL_GetError() + "), drawing in software");
        // forRenderer sees the software flag on this one and leaves batching off.
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!w->renderer_) {
        logError(std::string("cannot make a renderer: ") + SDL_GetError());
        return nullptr;
    }
    w->graphics_ = SdlGraphics::forRenderer(w->renderer_);
    if (o.fullscreen) w->setFullscreen(true);
    w->minimized_ = (SDL_GetWindowFlags(w->window_) & SDL_WINDOW_MINIMIZED) != 0;
    return w;
}

SdlWindow::~SdlWindow() {
    // The backend destroys its textures through the renderer, so it goes before the renderer, and
    // the window goes last.
    graphics_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::pumpEvents() {
    for (SDL_Event e; SDL_PollEvent(&e);) dispatch(e);
}

// With a null event SDL leaves what arrived in the queue, so pumpEvents still receives it.
void SdlWindow::waitForEvent(int timeoutMs) { SDL_WaitEventTimeout(nullptr, timeoutMs); }

void SdlWindow::push(const SDL_Event& e) {
    SDL_Event copy = e;
    SDL_PushEvent(&copy);
}

PixelSize SdlWindow::sizeInPoints() const {
    PixelSize s;
    SDL_GetWindowSize(window_, &s.w, &s.h);
    return s;
}

PixelSize SdlWindow::sizeInPixels() const { return graphics_->outputSize(); }

bool SdlWindow::fullscreen() const {
    return coversDisplay_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlWindow::setFullscreen(bool on) {
    if (on == fullscreen()) return;
    // Testing coversDisplay_ first makes the window leave full screen the way it entered, even if
    // a window manager has started meanwhile.
    if (coversDisplay_ || !windowManagerPlaces(window_)) {
        coverDisplay(on);
        return;
    }
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        logWarning(std::string("cannot switch fullscreen: ") + SDL_GetError());
}

// With no window manager SDL's full screen would take the display's size for the window's
// while the window keeps its own, and everything would be drawn for a size nobody sees. The
// X server places unmanaged windows at once, so move and size the window over the display.
void SdlWindow::coverDisplay(bool on) {
    if (!on) {
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
        coversDisplay_ = false;
        return;
    }
    SDL_Rect display;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) != 0) {
        logWarning(std::string("cannot switch fullscreen: ") + SDL_GetError());
        return;
    }
    // Saved before the window moves, for the way back. setFullscreen ignores a repeated request,
    // so the covering size does not overwrite these.
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
    coversDisplay_ = true;
}

}  // namespace tl
