// SDL events to input, without a window or devices: the event structs are built by hand.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/input/SdlInputSource.h"

namespace tl {
namespace {

// Hands built SDL events straight to the input source and reads the outcome from the input system
// after a world step. The key and mouse helpers fill a zeroed event with just the fields a test
// needs, so no SDL event queue is involved. The source holds on to the input system of the same
// fixture and is therefore declared after it.
class SdlInputSourceTest : public ::testing::Test {
protected:
    World world;
    InputSystem& in = world.system<InputSystem>();
    SdlInputSource source{in};
    void frame() { world.step(1.0f / 60); }

    void key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        source.handle(e);
    }
    void mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        source.handle(e);
    }
};

TEST_F(SdlInputSourceTest, KeysWithoutRepeats) {
    key(SDL_KEYDOWN, SDLK_m);
    frame();
    EXPECT_TRUE(in.getKeyDown("M"));
    key(SDL_KEYDOWN, SDLK_m, 1);  // auto-repeat is not a new press
    frame();
    EXPECT_FALSE(in.getKeyDown("M"));
    EXPECT_TRUE(in.getKey("M"));
    key(SDL_KEYUP, SDLK_m);
    frame();
    EXPECT_TRUE(in.getKeyUp("M"));
}

TEST_F(SdlInputSourceTest, MouseIsPointerZeroAndTouchCopiesAreDropped) {
    // SDL marks mouse events it makes up from touches with this id; taking them too would count
    // one finger twice.
    mouse(SDL_MOUSEBUTTONDOWN, 40, 30, SDL_TOUCH_MOUSEID);
    frame();
    EXPECT_TRUE(in.pointerEvents().empty());
    mouse(SDL_MOUSEBUTTONDOWN, 40, 30);
    frame();
    ASSERT_EQ(in.pointerEvents().size(), 1u);
    EXPECT_EQ(in.pointerEvents()[0].pointer, 0);
    EXPECT_EQ(in.pointerEvents()[0].position, Vec2(40, 30));
    mouse(SDL_MOUSEBUTTONUP, 41, 31);
    frame();
    EXPECT_TRUE(in.pointersDown().empty());
}

TEST_F(SdlInputSourceTest, LosingFocusReleasesHeldKeys) {
    key(SDL_KEYDOWN, SDLK_RIGHT);
    frame();
    EXPECT_EQ(in.getAxisRaw("Horizontal"), 1);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No key-up is sent for Right, so the focus event alone must release it; otherwise the axis
    // would stay at 1.
    source.handle(e);
    frame();
    EXPECT_EQ(in.getAxisRaw("Horizontal"), 0);
}

}  // namespace
}  // namespace tl
