#pragma once
// Contract other modules build on: the window of headless runs and tests. No SDL video: events
// come only from push() (window events resize and minimise it as a real one would), and it
// draws on a RecordingGraphics of its size.
#include <deque>

#include "platform/render/RecordingGraphics.h"
#include "platform/render/Window.h"

namespace tl {

class HeadlessWindow : public Window {
public:
    explicit HeadlessWindow(const WindowOptions& options = {});
    ~HeadlessWindow() override;

    void pumpEvents() override;
    void waitForEvent(int) override {}
    void push(const SDL_Event& e) override;
    PixelSize sizeInPoints() const override { return size_; }
    PixelSize sizeInPixels() const override { return size_; }
    bool fullscreen() const override { return fullscreen_; }
    void setFullscreen(bool on) override { fullscreen_ = on; }
    Graphics& graphics() override { return graphics_; }
    RecordingGraphics& recording() { return graphics_; }

private:
    void resized(int w, int h) override;
    PixelSize size_;
    bool fullscreen_;
    RecordingGraphics graphics_;
    struct Queue;
    std::unique_ptr<Queue> queue_;
};

}  // namespace tl
