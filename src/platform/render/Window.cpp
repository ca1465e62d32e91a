/*
 * Picks the SDL or headless window and holds what both share: the listeners and the handling of
 * the window's own events. dispatch() updates the window's state first and then calls the
 * listeners, so they see the new state.
 */
#include "platform/render/Window.h"

#include <SDL.h>

#include "platform/render/HeadlessWindow.h"
#include "platform/render/SdlWindow.h"

namespace tl {

std::unique_ptr<Window> Window::create(const WindowOptions& options) {
    if (options.headless) return std::make_unique<HeadlessWindow>(options);
    return SdlWindow::open(options);
}

int Window::addListener(Listener l) {
    listeners_.push_back({nextId_, std::move(l)});
    return nextId_++;
}

void Window::removeListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

float Window::dpiScale() const {
    const PixelSize points = sizeInPoints(), pixels = sizeInPixels();
    // 1440 pixels over 720 points give 2. A height of 0 gives 1 instead of a division by zero.
    return points.h > 0 ? static_cast<float>(pixels.h) / static_cast<float>(points.h) : 1.0f;
}

void Window::dispatch(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: closeRequested_ = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: closeRequested_ = true; break;
                case SDL_WINDOWEVENT_MINIMIZED: minimized_ = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN: minimized_ = false; break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: resized(e.window.data1, e.window.data2); break;
                default: break;
            }
            break;
        case SDL_KEYDOWN: {
            const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            const SDL_Keycode k = e.key.keysym.sym;
            // Key repeats are ignored, or holding the keys would flip fullscreen back and forth.
            if (!e.key.repeat && (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))))
                setFullscreen(!fullscreen());
            break;
        }
        default: break;
    }
    // A listener may remove itself or others while we deliver: go over a snapshot of the ids.
    std::vector<int> ids;
    ids.reserve(listeners_.size());
    for (const Entry& l : listeners_) ids.push_back(l.id);
    // Each id is looked up again before its call, so a listener removed meanwhile is not called,
    // and one added meanwhile waits for the next event.
    for (int id : ids)
        for (const Entry& l : listeners_)
            if (l.id == id) {
                // The call runs on a copy because the listener may change the list and so destroy
                // or move its own entry. The break is needed for the same reason: the loop's
                // iterator may no longer be valid.
                Listener fn = l.fn;
                fn(e);
                break;
            }
}

}  // namespace tl
