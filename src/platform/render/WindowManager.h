#pragma once
// Private to the SDL window: whether something on the desktop places windows, so that a
// full-screen request is acted on.
struct SDL_Window;

namespace tl {

/// False on an X display where no window manager runs (a bare X server, Xvfb): there a
/// full-screen request reaches nobody and the window keeps its size. True everywhere else.
bool windowManagerPlaces(SDL_Window* window);

}  // namespace tl
