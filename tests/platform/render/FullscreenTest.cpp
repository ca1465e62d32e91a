// Full screen, back and resizes on an X server with no window manager (Xvfb): what the game
// draws must always fit the window the X server really shows, whatever SDL was asked for.
#include <SDL.h>

#include "RenderFixture.h"
#include "Xvfb.h"
#include "platform/render/SdlGraphics.h"
#include "platform/render/Window.h"

#include <SDL_syswm.h>  // last: Xlib's macros (None, Bool) would spoil the headers above
#include <X11/Xutil.h>

namespace tl::test {
namespace {

SDL_Event keyDown(SDL_Keycode k, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.keysym.mod = mod;
    return e;
}

class FullscreenTest : public ::testing::Test {
protected:
    // The display is larger than the window, so that full screen changes the size.
    static void SetUpTestSuite() {
        server_ = Xvfb::start(&why_, "1600x900x24");
        if (server_) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    static void TearDownTestSuite() { server_.reset(); }

    void SetUp() override {
        if (!server_) GTEST_SKIP() << "no X server: " << why_;
        window_ = Window::create({.width = 1280, .height = 720, .vsync = false});
        ASSERT_TRUE(window_) << SDL_GetError();
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(SDL_RenderGetWindow(renderer()), &info)) << SDL_GetError();
        display_ = info.info.x11.display;
        xwindow_ = info.info.x11.window;

        world_ = std::make_unique<World>();
        registerRenderTypes();
        RenderSystem& rs = world_->system<RenderSystem>();
        rs.setGraphics(window_->graphics());
        GameObject& cam = world_->createObject("Main Camera");
        cam.transform().position = {0, 0, -10};
        auto& c = cam.addComponent<Camera>();
        c.orthographicSize = 5;
        c.backgroundColor = {0, 0, 1, 1};
        // A white mark at the view's centre, and a red one in the screen's bottom-right corner
        // where the interface anchors its buttons.
        GameObject& mark = world_->createObject("Centre");
        mark.addComponent<SpriteRenderer>().sprite = std::make_shared<Sprite>(
            Sprite{"white", Texture::create(Image(4, 4, {1, 1, 1, 1}), "white"), {0, 0, 4, 4}, {0.5f, 0.5f}, 4});
        rs.addOverlay(0, [](Graphics& g) {
            const PixelSize s = g.outputSize();
            g.fillRect({static_cast<float>(s.w) - 12, static_cast<float>(s.h) - 12, 12, 12}, {1, 0, 0, 1});
        });
    }
    void TearDown() override {
        world_.reset();
        window_.reset();
    }

    SDL_Renderer* renderer() { return static_cast<SdlGraphics&>(window_->graphics()).renderer(); }

    /// The window's size as the X server has it.
    PixelSize shownSize() {
        XWindowAttributes a{};
        XGetWindowAttributes(display_, xwindow_, &a);
        return {a.width, a.height};
    }
    /// A pixel of what the X server shows in the window.
    Color shownPixel(int x, int y) {
        XImage* img = XGetImage(display_, xwindow_, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!img) return {};
        const unsigned long p = XGetPixel(img, 0, 0);
        XDestroyImage(img);
        return {static_cast<float>((p >> 16) & 0xff) / 255, static_cast<float>((p >> 8) & 0xff) / 255,
                static_cast<float>(p & 0xff) / 255, 1};
    }

    /// Runs frames until the drawing's size is the shown one (or a second passes), then checks
    /// that the view's centre and the corner mark are where the player sees them.
    void expectDrawingFits(PixelSize expected, const char* when) {
        SCOPED_TRACE(when);
        for (int i = 0; i < 100; ++i) {
            window_->pumpEvents();
            world_->step(1.0f / 60);
            XSync(display_, False);
            if (shownSize() == expected && window_->graphics().outputSize() == expected && i >= 3) break;
            SDL_Delay(10);
        }
        const PixelSize shown = shownSize(), drawn = window_->graphics().outputSize();
        ASSERT_EQ(shown.w, expected.w);
        ASSERT_EQ(shown.h, expected.h);
        EXPECT_EQ(drawn.w, shown.w);
        EXPECT_EQ(drawn.h, shown.h);
        EXPECT_EQ(window_->sizeInPoints().w, shown.w);
        EXPECT_EQ(window_->sizeInPoints().h, shown.h);
        EXPECT_GT(shownPixel(shown.w / 2, shown.h / 2).g, 0.9f) << "the view's centre is off the window's";
        const Color corner = shownPixel(shown.w - 4, shown.h - 4);
        EXPECT_GT(corner.r, 0.9f) << "the bottom-right corner is not drawn";
        EXPECT_LT(corner.b, 0.1f);
    }

    static std::unique_ptr<Xvfb> server_;
    static std::string why_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<World> world_;
    Display* display_ = nullptr;
    ::Window xwindow_ = 0;
};

std::unique_ptr<Xvfb> FullscreenTest::server_;
std::string FullscreenTest::why_;

TEST_F(FullscreenTest, DrawingFollowsTheShownWindowThroughFullScreenBackAndResizes) {
    expectDrawingFits({1280, 720}, "at start");
    window_->push(keyDown(SDLK_F11));
    expectDrawingFits({1600, 900}, "full screen");
    EXPECT_TRUE(window_->fullscreen());
    window_->push(keyDown(SDLK_RETURN, KMOD_LALT));
    expectDrawingFits({1280, 720}, "back");
    EXPECT_FALSE(window_->fullscreen());
    SDL_SetWindowSize(SDL_RenderGetWindow(renderer()), 1000, 600);
    expectDrawingFits({1000, 600}, "resized");
    window_->push(keyDown(SDLK_F11));
    expectDrawingFits({1600, 900}, "full screen again");
    window_->push(keyDown(SDLK_F11));
    expectDrawingFits({1000, 600}, "back to the resized window");
}

}  // namespace
}  // namespace tl::test
