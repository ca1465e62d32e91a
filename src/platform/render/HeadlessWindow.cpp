#include "platform/render/HeadlessWindow.h"

#include <SDL.h>

namespace tl {

struct HeadlessWindow::Queue {
    std::deque<SDL_Event> events;
};

HeadlessWindow::HeadlessWindow(const WindowOptions& options)
    : size_{options.width, options.height},
      fullscreen_(options.fullscreen),
      graphics_(size_),
      queue_(std::make_unique<Queue>()) {}

HeadlessWindow::~HeadlessWindow() = default;

void HeadlessWindow::pumpEvents() {
    // Events pushed by listeners during the pump wait for the next frame, as SDL's would.
    std::deque<SDL_Event> now;
    now.swap(queue_->events);
    for (const SDL_Event& e : now) dispatch(e);
}

void HeadlessWindow::push(const SDL_Event& e) { queue_->events.push_back(e); }

void HeadlessWindow::resized(int w, int h) {
    size_ = {w, h};
    graphics_.resize(size_);
}

}  // namespace tl
