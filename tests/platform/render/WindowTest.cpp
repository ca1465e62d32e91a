/*
 * Sends hand-made SDL events through a headless window and checks the state it keeps (minimized,
 * size, fullscreen, close request) and what its listeners receive. Each test pushes events, then
 * pumps, and only then looks at the result.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/render/HeadlessWindow.h"

namespace tl::test {
namespace {

SDL_Event windowEvent(Uint8 what, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
}

SDL_Event key(SDL_Keycode k, Uint16 mod = 0, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

TEST(Window, HandlesItsOwnEventsAndPassesEveryEventOn) {
    auto w = Window::create({.width = 800, .height = 600, .headless = true});
    ASSERT_TRUE(w);
    std::vector<Uint32> seen;
    w->addListener([&](const SDL_Event& e) { seen.push_back(e.type); });
    EXPECT_EQ(w->graphics().outputSize(), (PixelSize{800, 600}));

    w->push(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    w->pumpEvents();
    EXPECT_TRUE(w->minimized());
    w->push(windowEvent(SDL_WINDOWEVENT_RESTORED));
    w->push(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1024, 768));
    w->pumpEvents();
    EXPECT_FALSE(w->minimized());
    EXPECT_EQ(w->sizeInPixels(), (PixelSize{1024, 768}));
    EXPECT_EQ(w->graphics().outputSize(), (PixelSize{1024, 768}));
    EXPECT_FLOAT_EQ(w->dpiScale(), 1);

    EXPECT_FALSE(w->closeRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    w->push(quit);
    w->pumpEvents();
    EXPECT_TRUE(w->closeRequested());
    // The request stays set until cleared, so it is cleared here to test the window's own close
    // event apart from SDL_QUIT.
    w->clearCloseRequest();
    w->push(windowEvent(SDL_WINDOWEVENT_CLOSE));
    w->pumpEvents();
    EXPECT_TRUE(w->closeRequested());
    // Minimized, restored, resized, quit and close: events the window acts on itself still reach
    // the listener.
    EXPECT_EQ(seen.size(), 5u);
}

TEST(Window, FullscreenTogglesOnF11AndAltEnter) {
    auto w = Window::create({.headless = true});
    // One window runs through the rows in order, so each expected value builds on the row before.
    // A row that must not toggle repeats the previous value.
    struct Case {
        SDL_Event e;
        bool fullscreenAfter;
    } cases[] = {
        {key(SDLK_F11), true},
        {key(SDLK_F11, 0, true), true},  // a held key repeats: no toggle
        {key(SDLK_RETURN, KMOD_LALT), false},
        {key(SDLK_RETURN), false},       // Enter alone is the game's
        {key(SDLK_KP_ENTER, KMOD_RALT), true},
    };
    for (const Case& c : cases) {
        w->push(c.e);
        w->pumpEvents();
        EXPECT_EQ(w->fullscreen(), c.fullscreenAfter);
    }
}

TEST(Window, ListenersMayRemoveThemselvesWhileEventsAreDelivered) {
    HeadlessWindow w;
    int first = 0, second = 0;
    // Declared before the listener because the lambda holds a reference to it; the value is read
    // only at delivery, after addListener has returned it.
    int id = 0;
    id = w.addListener([&](const SDL_Event&) {
        ++first;
        w.removeListener(id);
    });
    w.addListener([&](const SDL_Event&) { ++second; });
    w.push(key(SDLK_a));
    w.push(key(SDLK_b));
    w.pumpEvents();
    EXPECT_EQ(first, 1);
    // The second listener must miss neither event, although the first one leaves during the
    // delivery of the first.
    EXPECT_EQ(second, 2);
}

}  // namespace
}  // namespace tl::test
