#pragma once
// Contract other modules build on: the window. Once a frame the app calls pumpEvents(), which
// takes every pending SDL event, handles the window's own (close, resize, minimise, F11 and
// Alt+Enter for fullscreen) and hands each event to the registered listeners (input subscribes).
// The headless window has the same interface: no SDL video, events come only from push().
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Graphics.h"

union SDL_Event;

namespace tl {

struct WindowOptions {
    std::string title = "Tomblight";
    int width = 1280;   // points (window units); the drawable may have more pixels on high-DPI
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool resizable = true;
    bool headless = false;
};

class Window {
public:
    /// Opens an SDL window with its renderer, or a headless one; nullptr (and a logged error
    /// saying why) when SDL cannot open one.
    static std::unique_ptr<Window> create(const WindowOptions& options);
    virtual ~Window() = default;

    using Listener = std::function<void(const SDL_Event&)>;
    /// Registers a listener for every event pumpEvents() takes; returns an id for removal.
    int addListener(Listener l);
    void removeListener(int id);

    /// Takes every pending event; call once a frame before World::step.
    virtual void pumpEvents() = 0;
    /// Blocks until an event is pending or timeoutMs pass (the loop idles so while minimised);
    /// headless windows return at once.
    virtual void waitForEvent(int timeoutMs) = 0;
    /// Headless: queues an event for the next pumpEvents (the SDL window pushes to SDL's queue).
    virtual void push(const SDL_Event& e) = 0;

    /// The player asked to close the window (or SDL_QUIT came); stays set until cleared.
    bool closeRequested() const { return closeRequested_; }
    void clearCloseRequest() { closeRequested_ = false; }
    /// While minimised the app should not advance game time.
    bool minimized() const { return minimized_; }

    /// Window size in points (what mouse and touch positions use).
    virtual PixelSize sizeInPoints() const = 0;
    /// Drawable size in pixels (what Graphics draws on).
    virtual PixelSize sizeInPixels() const = 0;
    /// Pixels per point (2 on a Retina display); multiply pointer positions by it.
    float dpiScale() const;

    virtual bool fullscreen() const = 0;
    virtual void setFullscreen(bool on) = 0;
    /// The drawing backend of this window; lives as long as the window.
    virtual Graphics& graphics() = 0;

protected:
    /// Handles the window's own events, then hands e to every listener.
    void dispatch(const SDL_Event& e);
    /// The window's size changed to w x h points.
    virtual void resized(int /*w*/, int /*h*/) {}
    bool closeRequested_ = false;
    bool minimized_ = false;

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

}  // namespace tl
