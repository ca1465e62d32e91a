#pragma once
// The real window: SDL video, a renderer with vsync, high-DPI drawable, fullscreen on the
// desktop's resolution (on an X server with no window manager, by covering the display with
// the window itself). Made by Window::create.
#include <SDL_rect.h>

#include "platform/render/SdlGraphics.h"
#include "platform/render/Window.h"

struct SDL_Window;

namespace tl {

class SdlWindow : public Window {
public:
    /// nullptr (and a logged error) when SDL cannot open a window.
    static std::unique_ptr<SdlWindow> open(const WindowOptions& options);
    ~SdlWindow() override;

    void pumpEvents() override;
    void waitForEvent(int timeoutMs) override;
    void push(const SDL_Event& e) override;
    PixelSize sizeInPoints() const override;
    PixelSize sizeInPixels() const override;
    bool fullscreen() const override;
    void setFullscreen(bool on) override;
    Graphics& graphics() override { return *graphics_; }

private:
    SdlWindow() = default;
    void coverDisplay(bool on);
    SDL_Window* window_ = nullptr;
    bool coversDisplay_ = false;  // full screen made by hand where no window manager would make it
    SDL_Rect windowed_{};         // where the window was before it covered the display
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlGraphics> graphics_;
};

}  // namespace tl
