// The real SDL renderer on a real (virtual) X display: a lit test scene, saved as a PNG and
// read back, shows a bright circle round the lantern and the dark everywhere else.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "RenderFixture.h"
#include "TempDir.h"
#include "Xvfb.h"
#include "platform/render/AmbientLight.h"
#include "platform/render/LightOccluder.h"
#include "platform/render/PointLight.h"
#include "platform/render/TileMapRenderer.h"
#include "platform/render/Window.h"

namespace tl::test {
namespace {

class ScreenshotTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = Xvfb::start(&why_);
        if (server_) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    static void TearDownTestSuite() { server_.reset(); }
    void SetUp() override {
        if (!server_) GTEST_SKIP() << "no X server for the screenshot: " << why_;
        window_ = Window::create({.width = 1280, .height = 720, .vsync = false});
        ASSERT_TRUE(window_) << SDL_GetError();
    }
    void TearDown() override {
        world_.reset();
        window_.reset();
    }

    /// A walled floor, a character with its lantern at (-3, 0), a torch on the wall at (4, 3).
    World& litScene() {
        world_ = std::make_unique<World>();
        World& w = *world_;
        registerRenderTypes();
        RenderSystem& rs = w.system<RenderSystem>();
        rs.setGraphics(window_->graphics());
        rs.sprites().setRoot(std::string(TOMBLIGHT_SOURCE_DIR) + "/assets/sprites");
        GameObject& cam = w.createObject("Main Camera");
        cam.transform().position = {0, 0, -10};
        cam.addComponent<Camera>().orthographicSize = 5;
        w.createObject("Ambient").addComponent<AmbientLight>().color = {0.08f, 0.08f, 0.12f, 1};

        GameObject& level = w.createObject("Level");
        level.transform().position = {-10, -6, 0};
        auto& map = level.addComponent<TileMapRenderer>();
        map.tiles = {rs.sprites().find("test/tile#floor"), rs.sprites().find("test/tile#wall")};
        map.resize(20, 12);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 20; ++x) map.setTile(x, y, (x == 0 || y == 0 || x == 19 || y >= 9) ? 1 : 0);

        GameObject& player = w.createObject("Player");
        player.transform().position = {-3, 0, 0};
        player.addComponent<SpriteRenderer>().sprite = rs.sprites().find("test/character#idle");
        GameObject& lantern = w.createObject("Lantern", &player);
        auto& l = lantern.addComponent<PointLight>();
        l.radius = 3;
        l.color = {1, 0.9f, 0.7f, 1};
        l.intensity = 1.2f;

        GameObject& torch = w.createObject("Torch");
        torch.transform().position = {4, 2.5f, 0};
        torch.addComponent<SpriteRenderer>().sprite = rs.sprites().find("test/torch#lit1");
        auto& tl = torch.addComponent<PointLight>();
        tl.radius = 2.5f;
        tl.color = {1, 0.6f, 0.3f, 1};
        return w;
    }

    static float brightness(const Image& img, Vec2 world, const Camera& cam) {
        const Vec3 s = cam.worldToScreenPoint(Vec3(world));
        const Color c = img.at(static_cast<int>(s.x), static_cast<int>(s.y));
        return 0.3f * c.r + 0.6f * c.g + 0.1f * c.b;
    }

    static std::unique_ptr<Xvfb> server_;
    static std::string why_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<World> world_;
};

std::unique_ptr<Xvfb> ScreenshotTest::server_;
std::string ScreenshotTest::why_;

TEST_F(ScreenshotTest, LanternLightsACircleAndTheRestIsDark) {
    World& w = litScene();
    w.step(1.0f / 60);  // one ordinary frame first, shown on the window
    const test::TempDir dir("render-screenshot");
    const std::string path = dir.file("shot.png");
    ASSERT_TRUE(w.system<RenderSystem>().screenshot(path));

    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_TRUE(loaded) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_TRUE(rgba);
    Image img(rgba->w, rgba->h);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&img.rgba[static_cast<std::size_t>(y * rgba->w * 4)], static_cast<std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<std::size_t>(rgba->w * 4));
    SDL_FreeSurface(rgba);

    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    const Camera& cam = *Camera::main(w);
    const float nearLantern = brightness(img, {-3.8f, -0.6f}, cam);  // the floor beside the player
    const float nearTorch = brightness(img, {4, 1.5f}, cam);
    const float farFloor = brightness(img, {1.5f, -2.5f}, cam);     // out of both circles
    // The floor tile itself is a dark brown (luma about 0.36 in full light).
    EXPECT_GT(nearLantern, 0.15f);
    EXPECT_GT(nearTorch, 0.08f);
    EXPECT_LT(farFloor, 0.05f);
    EXPECT_GT(nearLantern, 5 * farFloor);
}

TEST_F(ScreenshotTest, TheDarkBeyondTheLightsReachIsTheSameAsTheWholeLightMapStretched) {
    // Only where a light reaches is the light map stretched; the frame must match the one where
    // a black light reaching everywhere makes the whole map stretched.
    World& w = litScene();
    GameObject& wall = w.createObject("Wall");
    wall.transform().position = {-1.5f, 0.5f, 0};
    wall.addComponent<LightOccluder>().size = {0.5f, 3};
    GameObject& second = w.createObject("Second");
    second.transform().position = {-2, -1.5f, 0};
    second.addComponent<PointLight>().radius = 2;
    RenderSystem& rs = w.system<RenderSystem>();
    const Image parts = rs.renderToImage();
    auto& black = w.createObject("Black").addComponent<PointLight>();
    black.radius = 40;
    black.color = {0, 0, 0, 1};
    const Image whole = rs.renderToImage();
    ASSERT_EQ(parts.rgba.size(), whole.rgba.size());
    int worst = 0;
    for (std::size_t i = 0; i < whole.rgba.size(); ++i) worst = std::max(worst, std::abs(parts.rgba[i] - whole.rgba[i]));
    EXPECT_LE(worst, 1);
    EXPECT_GT(*std::max_element(parts.rgba.begin(), parts.rgba.end()), 100);  // something is lit
}

TEST_F(ScreenshotTest, TheFloorKeptAsAPictureShowsAsTheFloorDrawnAfresh) {
    // A sprite under the floor (hidden by its opaque tiles) makes the floor drawn afresh; the
    // frames must match as the camera moves by whole pixels and when a tile changes.
    World& w = litScene();
    RenderSystem& rs = w.system<RenderSystem>();
    auto& under = w.createObject("Under").addComponent<SpriteRenderer>();
    under.sprite = rs.sprites().find("test/torch#lit1");
    under.sortingOrder = -1000;
    auto compare = [&](const char* when) -> Image {
        under.setEnabled(false);
        const Image kept = rs.renderToImage();
        EXPECT_EQ(rs.stats().keptFloors, 1) << when;
        under.setEnabled(true);
        const Image fresh = rs.renderToImage();
        EXPECT_EQ(rs.stats().keptFloors, 0) << when;
        EXPECT_EQ(kept.rgba.size(), fresh.rgba.size()) << when;
        int worst = 0;
        for (std::size_t i = 0; i < std::min(kept.rgba.size(), fresh.rgba.size()); ++i) worst = std::max(worst, std::abs(kept.rgba[i] - fresh.rgba[i]));
        EXPECT_LE(worst, 1) << when;
        return kept;
    };
    const Image first = compare("first frame");
    GameObject& cam = *w.find("Main Camera");
    cam.transform().position = {0.5f, -0.25f, -10};  // 36 and 18 pixels at 72 a unit
    const Image moved = compare("after the camera moved");
    EXPECT_NE(first.rgba, moved.rgba);
    w.find("Level")->getComponent<TileMapRenderer>()->setTile(8, 5, 1);
    const Image changed = compare("after a tile changed");
    EXPECT_NE(moved.rgba, changed.rgba);
}

TEST_F(ScreenshotTest, RealWindowReportsItsSizeAndPassesEventsOn) {
    EXPECT_EQ(window_->sizeInPoints(), (PixelSize{1280, 720}));
    EXPECT_EQ(window_->sizeInPixels(), window_->graphics().outputSize());
    EXPECT_GE(window_->dpiScale(), 1.0f);
    int keys = 0;
    window_->addListener([&](const SDL_Event& e) { keys += e.type == SDL_KEYDOWN; });
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_SPACE;
    window_->push(e);
    window_->pumpEvents();
    EXPECT_EQ(keys, 1);
    EXPECT_FALSE(window_->closeRequested());
}

}  // namespace
}  // namespace tl::test
