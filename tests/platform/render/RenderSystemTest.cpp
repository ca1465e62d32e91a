/*
 * Checks which draw commands a frame produces and in what order: sprites by sorting rules, the
 * light pass, tile maps, overlays, debug shapes and several cameras. The tests build a scene, run
 * a frame and search the recorded commands, mostly telling sprites apart by their x pixel.
 * Positions are worked out for the fixture's 1280 x 720 output, and the render system's own
 * counters are compared with what was recorded.
 */
#include "RenderFixture.h"
#include "platform/render/AmbientLight.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/PointLight.h"
#include "platform/render/TileMapRenderer.h"

namespace tl::test {
namespace {

using Kind = RecordingGraphics::Kind;

// Adds helpers that turn the recorded commands into a short list of positions, so a test can state
// the expected order in world units.
class RenderSystemTest : public RenderFixture {
protected:
    /// Centres (x pixel) of the sprite draws of the frame, in order; sprites are told apart by x.
    std::vector<float> spriteXs() {
        std::vector<float> xs;
        // A default target means the screen, so what is drawn into the light map is left out, as
        // is any other texture.
        for (auto& c : recording.commandsOf(Kind::Texture))
            if (c.target == TargetId{} && c.texture == "test/tile") xs.push_back(c.rect.x + c.rect.w / 2);
        return xs;
    }
    // Holds for a camera at x = 0 that fills the output: world x = 2 is pixel 640 + 144 = 784.
    float pixelX(float worldX) { return 640 + worldX * 72; }  // size 5: 72 pixels a unit
};

TEST_F(RenderSystemTest, SortsByOrderThenDepthThenSceneOrder) {
    camera();
    spriteAt("late", {1, 0, 0}).sortingOrder = 5;
    spriteAt("nearFirst", {2, 0, 0});                       // order 0, z 0
    spriteAt("far", {3, 0, 4});                             // order 0, farther: before z 0
    spriteAt("nearSecond", {4, 0, 0});                      // order 0, z 0, after nearFirst
    spriteAt("early", {5, 0, 0}).sortingOrder = -3;
    frame();
    // The sprites were created in the order of their x, 1 to 5, so creation order alone would give
    // a different list.
    EXPECT_EQ(spriteXs(), (std::vector<float>{pixelX(5), pixelX(3), pixelX(2), pixelX(4), pixelX(1)}));
}

TEST_F(RenderSystemTest, DrawsOnlyWhatIsEnabledActiveVisibleAndOnASeenLayer) {
    Camera& cam = camera();
    spriteAt("shown", {0, 0, 0});
    spriteAt("disabled", {1, 0, 0}).setEnabled(false);
    spriteAt("inactive", {2, 0, 0}).gameObject().setActive(false);
    spriteAt("offscreen", {50, 0, 0});
    spriteAt("hiddenLayer", {3, 0, 0}).gameObject().setLayer(5);
    spriteAt("noSprite", {4, 0, 0}).sprite = nullptr;
    // Clears bit 5, the layer given to the sprite at x = 3; the other layers stay visible.
    cam.cullingMask = ~(1 << 5);
    frame();
    EXPECT_EQ(spriteXs(), (std::vector<float>{pixelX(0)}));
    // Counts what was drawn, not the six sprites in the scene.
    EXPECT_EQ(render().stats().sprites, 1);
}

TEST_F(RenderSystemTest, SpriteSitsOnItsPivotAndMirrorsAboutIt) {
    camera();
    SpriteRenderer& r = spriteAt("hero", {1, 1, 0}, "test/character#idle");  // 12 x 12 px, 16 a unit, pivot (0.5, 0.1)
    r.color = {1, 0, 0, 0.5f};
    frame();
    auto draws = recording.commandsOf(Kind::Texture);
    ASSERT_EQ(draws.size(), 1u);
    // 12 pixels at 16 a unit are 0.75 units, or 54 pixels on screen.
    const float w = 12.0f / 16 * 72;
    EXPECT_NEAR(draws[0].rect.x, pixelX(1) - 0.5f * w, 1e-3f);
    // With the pivot 0.1 above the bottom, 0.9 of the height lies over the point. World y = 1 is
    // pixel 288, so the top edge is 288 - 48.6 = 239.4.
    EXPECT_NEAR(draws[0].rect.y, 360 - 72 - 0.9f * w, 1e-3f);  // the feet on the point
    EXPECT_EQ(draws[0].color, (Color{1, 0, 0, 0.5f}));
    r.gameObject().transform().scale = {-2, 1, 1};  // negative scale mirrors like flipX
    frame();
    draws = recording.commandsOf(Kind::Texture);
    EXPECT_TRUE(draws[0].params.flipX);
    // The mirroring is carried by the flag, so the width stays positive: 108 pixels for a scale of
    // -2.
    EXPECT_NEAR(draws[0].rect.w, 2 * w, 1e-3f);
}

TEST_F(RenderSystemTest, LightPassComesBetweenLitAndEmissiveSprites) {
    camera();
    GameObject& amb = world.createObject("Ambient");
    amb.addComponent<AmbientLight>().color = {0.1f, 0.1f, 0.2f, 1};
    GameObject& lamp = world.createObject("Lamp");
    auto& light = lamp.addComponent<PointLight>();
    light.radius = 3;
    // Created before the wall and with the same order and depth, so without the light pass between
    // them it would be drawn first.
    spriteAt("glow", {1, 0, 0}).emissive = true;
    spriteAt("wall", {2, 0, 0});
    frame();
    const auto& cmds = recording.commands();
    // Gives the index of the first match, or -1 when there is none.
    auto indexOf = [&](auto pred) {
        for (std::size_t i = 0; i < cmds.size(); ++i)
            if (pred(cmds[i])) return static_cast<int>(i);
        return -1;
    };
    const int wall = indexOf([&](auto& c) { return c.kind == Kind::Texture && c.rect.x + c.rect.w / 2 == pixelX(2); });
    const int glow = indexOf([&](auto& c) { return c.kind == Kind::Texture && c.rect.x + c.rect.w / 2 == pixelX(1); });
    // A clear on a target other than the screen is the light map being filled with the ambient
    // colour, before lights are added to it.
    const int ambient = indexOf([](auto& c) { return c.kind == Kind::Clear && c.target != TargetId{}; });
    const int lightDraw = indexOf([](auto& c) { return c.kind == Kind::Texture && c.texture == "light"; });
    const int multiply = indexOf([](auto& c) { return c.kind == Kind::Target && c.blend == BlendMode::Multiply; });
    // This one check is enough against missing commands: each later index must be greater than the
    // one before it, so none of them can be -1.
    ASSERT_GE(wall, 0);
    EXPECT_LT(wall, ambient);
    EXPECT_LT(ambient, lightDraw);
    EXPECT_LT(lightDraw, multiply);
    EXPECT_LT(multiply, glow);
    EXPECT_EQ(cmds[static_cast<std::size_t>(ambient)].color, (Color{0.1f, 0.1f, 0.2f, 1}));
    // The light map is a quarter size at 72 pixels a unit (18 a unit there, as fine as the
    // sprites' 16 or finer): a light 6 units across is 6 * 18 pixels there.
    EXPECT_NEAR(cmds[static_cast<std::size_t>(lightDraw)].rect.w, 6 * 18, 1e-3f);
    EXPECT_EQ(render().stats().lights, 1);
}

TEST_F(RenderSystemTest, LightsGoOutWithTheirObjectOrComponent) {
    camera();
    world.createObject("Ambient").addComponent<AmbientLight>();
    auto& light = world.createObject("Lantern").addComponent<PointLight>();
    // There are no sprites in this scene, so each texture draw is a light.
    auto lightDraws = [&] {
        frame();
        return recording.commandsOf(Kind::Texture).size();
    };
    EXPECT_EQ(lightDraws(), 1u);
    light.gameObject().setActive(false);
    EXPECT_EQ(lightDraws(), 0u);
    light.gameObject().setActive(true);
    light.setEnabled(false);
    EXPECT_EQ(lightDraws(), 0u);
    light.setEnabled(true);
    light.intensity = 2.5f;  // brighter than one pass can add
    // An intensity of 2.5 is split into passes of at most 1: 1 + 1 + 0.5.
    EXPECT_EQ(lightDraws(), 3u);
}

TEST_F(RenderSystemTest, WithoutAmbientLightOrOnAnUnlitCameraThereIsNoLightPass) {
    Camera& cam = camera();
    // A lamp alone does not start the light pass; an ambient light has to exist too.
    world.createObject("Lamp").addComponent<PointLight>();
    frame();
    EXPECT_TRUE(recording.commandsOf(Kind::Target).empty());
    world.createObject("Ambient").addComponent<AmbientLight>();
    // Both kinds of light are present now, so the camera's flag alone must hold the pass back.
    cam.lit = false;
    frame();
    EXPECT_TRUE(recording.commandsOf(Kind::Target).empty());
}

TEST_F(RenderSystemTest, TileMapDrawsOnlyVisibleCells) {
    camera({0, 0, -10}, 2);  // 7.1 x 4 units around the origin
    GameObject& o = world.createObject("Floor");
    // Puts the lower left corner of cell (30, 20) on the origin.
    o.transform().position = {-30, -20, 0};
    auto& map = o.addComponent<TileMapRenderer>();
    map.tiles = {sprite("test/tile#floor"), sprite("test/tile#wall")};
    map.resize(60, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) map.setTile(x, y, (x + y) % 2);
    map.setTile(30, 20, -1);  // the cell at the origin is empty
    frame();
    const int drawn = render().stats().tiles;
    // The view spans x -3.56 to 3.56, which touches 8 columns, and y -2 to 2, which is 4 rows. One
    // more row and column may be taken at the borders, so 33 to 45 of the 2400 cells are accepted.
    EXPECT_GT(drawn, 8 * 4);
    EXPECT_LE(drawn, 9 * 5);
    EXPECT_EQ(static_cast<int>(recording.commandsOf(Kind::Texture).size()), drawn);
    // Neighbouring cells share their pixel edges.
    auto draws = recording.commandsOf(Kind::Texture);
    for (auto& a : draws)
        for (auto& b : draws) {
            // Picks pairs in one row whose left edges are about one cell apart; the extra pixel
            // allows for cells rounded to different widths. Their shared edge must be exactly
            // equal, or a gap or an overlap would show between the tiles.
            if (a.rect.y == b.rect.y && b.rect.x > a.rect.x && b.rect.x - a.rect.x < a.rect.w + 1) {
                EXPECT_EQ(a.rect.x + a.rect.w, b.rect.x);
            }
        }
}

TEST_F(RenderSystemTest, OverlaysDrawAfterTheWorldInOrder) {
    camera();
    spriteAt("s", {0, 0, 0});
    std::vector<int> calls;
    render().addOverlay(10, [&](Graphics& g) { calls.push_back(10); g.fillRect({0, 0, 1, 1}, {1, 1, 1, 1}); });
    const int early = render().addOverlay(-5, [&](Graphics&) { calls.push_back(-5); });
    // Same order as the first overlay but added later; 11 is just a mark to tell the two apart,
    // and equal orders run as they were added.
    render().addOverlay(10, [&](Graphics&) { calls.push_back(11); });
    frame();
    EXPECT_EQ(calls, (std::vector<int>{-5, 10, 11}));
    const auto& cmds = recording.commands();
    auto last = [&](Kind k) {
        for (std::size_t i = cmds.size(); i-- > 0;)
            if (cmds[i].kind == k) return static_cast<int>(i);
        return -1;
    };
    // The fill comes from an overlay, so its place after the last texture shows that overlays lie
    // on top of the world.
    EXPECT_GT(last(Kind::FillRect), last(Kind::Texture));
    render().removeOverlay(early);
    calls.clear();
    frame();
    EXPECT_EQ(calls, (std::vector<int>{10, 11}));
}

TEST_F(RenderSystemTest, DebugShapesOnlyWhileEnabled) {
    camera();
    DebugDraw& d = render().debugDraw();
    int asked = 0;
    // A provider is asked anew for its shapes in each enabled frame, whereas a line added directly
    // is queued for one frame.
    d.addProvider([&](DebugDraw& dd) {
        ++asked;
        dd.circle({0, 0}, 1, {0, 1, 0, 1});
    });
    d.line({0, 0}, {1, 0}, {1, 0, 0, 1});  // ignored: off
    frame();
    EXPECT_TRUE(recording.commandsOf(Kind::Lines).empty());
    d.setEnabled(true);
    d.line({0, 0}, {1, 0}, {1, 0, 0, 1});
    frame();
    auto lines = recording.commandsOf(Kind::Lines);
    // The line added while drawing was off must not turn up later: two commands are the second
    // line and the circle.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].vertices[1].position, (Vec2{pixelX(1), 360}));  // the queued line, then the provider's
    frame();  // the queued line was for one frame
    EXPECT_EQ(recording.commandsOf(Kind::Lines).size(), 1u);
    // Three frames ran, but the provider was not called in the one with drawing switched off.
    EXPECT_EQ(asked, 2);
}

TEST_F(RenderSystemTest, SecondCameraDrawsIntoItsRectangleAfterTheFirst) {
    camera();
    GameObject& m = world.createObject("MapCamera");
    m.transform().position = {200, 0, -10};
    auto& map = m.addComponent<Camera>();
    map.viewportOrigin = {0.5f, 0};
    map.viewportSize = {0.5f, 0.5f};
    map.depth = 1;
    spriteAt("mapMarker", {200, 0, 0});
    frame();
    auto clips = recording.commandsOf(Kind::SetClip);
    ASSERT_GE(clips.size(), 3u);
    EXPECT_EQ(clips[1].rect, (Rect{0, 0, 1280, 720}));
    // The rectangle's y is turned over for pixels: 720 * (1 - 0 - 0.5) = 360, the bottom right
    // quarter. The greater depth puts this camera's clip after the full-size one.
    EXPECT_EQ(clips[2].rect, (Rect{640, 360, 640, 360}));
    auto draws = recording.commandsOf(Kind::Texture);
    ASSERT_EQ(draws.size(), 1u);  // the main camera does not see x = 200
    // The marker is at this camera's centre, so it lands in the middle of its rectangle: 640 + 320
    // = 960.
    EXPECT_FLOAT_EQ(draws[0].rect.x + draws[0].rect.w / 2, 960);
    EXPECT_EQ(render().stats().cameras, 2);
}

TEST_F(RenderSystemTest, NothingIsDrawnWithoutABackend) {
    // A world of its own, because the fixture's already has the recorder set.
    World bare;
    registerRenderTypes();
    bare.createObject("Camera").addComponent<Camera>();
    bare.step(1.0f / 60);
    EXPECT_EQ(bare.system<RenderSystem>().stats().cameras, 0);
    // Even without a backend a size is reported, so code that asks for it never divides by zero
    // here.
    EXPECT_EQ(bare.system<RenderSystem>().screenSize(), (PixelSize{1280, 720}));
}

}  // namespace
}  // namespace tl::test
