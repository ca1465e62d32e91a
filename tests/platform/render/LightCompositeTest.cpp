// Pixels, headless: the frame drawn by SDL's software renderer into memory.
#include "RenderFixture.h"
#include "platform/render/AmbientLight.h"
#include "platform/render/ColorGrade.h"
#include "platform/render/LightOccluder.h"
#include "platform/render/PointLight.h"
#include "platform/render/ScreenEffects.h"
#include "platform/render/SdlGraphics.h"
#include "platform/render/TileMapRenderer.h"

namespace tl::test {
namespace {

// Draws scenes with the software renderer and reads the finished pixels. The base scene is a
// camera on the origin that sees 17.8 x 10 units, a floor and a dim ambient light. Tests add
// lights, walls or sprites to it, and switch off a base object by its name when it would be in the
// way.
class LightCompositeTest : public ::testing::Test {
protected:
    std::unique_ptr<SdlGraphics> soft = SdlGraphics::software(320, 180);  // 18 pixels a unit at size 5
    World world;
    // Four pixels at 4 pixels a unit make a sprite one unit wide with its pivot in the middle, so
    // an object's scale is its size in units.
    SpriteHandle white = std::make_shared<Sprite>(Sprite{"white", Texture::create(Image(4, 4, {1, 1, 1, 1}), "white"),
                                                         {0, 0, 4, 4}, {0.5f, 0.5f}, 4});

    void SetUp() override {
        ASSERT_TRUE(soft);
        registerRenderTypes();
        world.system<RenderSystem>().setGraphics(*soft);
        GameObject& cam = world.createObject("Camera");
        cam.transform().position = {0, 0, -10};
        cam.addComponent<Camera>().orthographicSize = 5;
        // A white floor over the whole view, so what we read is the light itself.
        GameObject& floor = world.createObject("Floor");
        floor.transform().scale = {20, 12, 1};
        floor.addComponent<SpriteRenderer>().sprite = white;
        world.createObject("Ambient").addComponent<AmbientLight>().color = {0.08f, 0.08f, 0.12f, 1};
    }
    ~LightCompositeTest() override { world.system<RenderSystem>().setGraphics(fallback); }

    // Falloff and source radius keep their defaults; a test that depends on them sets them on the
    // returned light.
    PointLight& light(Vec2 at, float radius, Color c = {1, 1, 1, 1}) {
        GameObject& o = world.createObject("Light");
        o.transform().position = at;
        auto& l = o.addComponent<PointLight>();
        l.radius = radius;
        l.color = c;
        return l;
    }
    /// A wall box from min to max, as the level's walls are.
    LightOccluder& wall(Vec2 min, Vec2 max) {
        // The box is placed by its centre: corners (-1, -3) and (0, 3) give position (-0.5, 0) and
        // size 1 x 6.
        GameObject& o = world.createObject("Wall");
        o.transform().position = (min + max) * 0.5f;
        auto& w = o.addComponent<LightOccluder>();
        w.size = max - min;
        return w;
    }
    /// The frame's pixel at a world point.
    Color at(const Image& img, Vec2 p) { return img.at(static_cast<int>(160 + p.x * 18), static_cast<int>(90 - p.y * 18)); }
    // The world is not stepped, so a change to a component has to show in the very next shot.
    Image shot() { return world.system<RenderSystem>().renderToImage(); }

    RecordingGraphics fallback;
};

TEST_F(LightCompositeTest, LightIsBrightAtItsCentreFadingToTheAmbientDark) {
    light({-2, 0}, 2.5f);
    const Image img = shot();
    // The second point is at half the radius. The third is 5 units away, twice the radius, so
    // nothing but the ambient colour reaches it.
    const Color centre = at(img, {-2, 0}), half = at(img, {-2 + 1.25f, 0}), far = at(img, {3, 0});
    EXPECT_GT(centre.r, 0.9f);
    EXPECT_LT(half.r, centre.r);
    EXPECT_GT(half.r, far.r + 0.1f);
    EXPECT_NEAR(far.r, 0.08f, 0.02f);
    EXPECT_NEAR(far.b, 0.12f, 0.02f);
}

TEST_F(LightCompositeTest, LightsAddAndTakeTheirColour) {
    light({0, 0}, 2, {1, 0.2f, 0.1f, 1});
    Image img = shot();
    const Color red = at(img, {0, 0});
    EXPECT_GT(red.r, 0.9f);
    // 0.2 from the light plus 0.08 from the ambient is about 0.28.
    EXPECT_LT(red.g, 0.4f);
    // This light has no red at all, so the red checked below must still come from the first one:
    // lights add up and do not replace each other.
    light({0, 0}, 2, {0, 1, 0, 1}).falloff = 1;
    img = shot();
    EXPECT_GT(at(img, {0, 0}).g, 0.9f);
    EXPECT_GT(at(img, {0, 0}).r, 0.9f);
}

TEST_F(LightCompositeTest, WallsCastShadowsAndAreLitOnTheirFaceTowardTheLight) {
    light({-3, 0}, 8).falloff = 1;
    // Taken before the wall exists, so the wall is the only difference between the two images.
    const Image open = shot();
    wall({-1, -3}, {0, 3}).faceDepth = 0.5f;
    const Image walled = shot();
    // Behind the wall: as dark as the ambient, where the open floor was lit.
    for (Vec2 behind : {Vec2{1, 0}, Vec2{2, 1}, Vec2{0.6f, -1.5f}}) {
        // The first check rules out darkness by mere distance. The rays to these points do cross
        // the wall, which spans y -3 to 3: the one to (2, 1) meets its face x = -1 at y = 2 / 5 *
        // 1 = 0.4.
        EXPECT_GT(at(open, behind).r, 0.3f) << behind.x << ", " << behind.y;
        EXPECT_NEAR(at(walled, behind).r, 0.08f, 0.02f) << behind.x << ", " << behind.y;
    }
    // In front of it: lit as before; on its face toward the light: lit, fading into the wall.
    EXPECT_NEAR(at(walled, {-2, 0}).r, at(open, {-2, 0}).r, 0.05f);
    // The face is at x = -1, so these points are 0.1 and 0.3 deep in the wall, both within the
    // face depth of 0.5.
    EXPECT_GT(at(walled, {-0.9f, 0}).r, 0.5f);
    EXPECT_LT(at(walled, {-0.7f, 0}).r, at(walled, {-0.9f, 0}).r);
    // Past the wall's end the light goes on.
    EXPECT_NEAR(at(walled, {-2, 4.5f}).r, at(open, {-2, 4.5f}).r, 0.05f);
}

TEST_F(LightCompositeTest, AnOccluderStopsLightOnlyWhileItIsThereAndTurnsWithItsObject) {
    light({-3, 0}, 8).falloff = 1;
    // The ray to this point passes x = -1 at y = 0.6, inside the upright wall's reach of 1.5.
    // Turned by 90 degrees the wall covers x -2.5 to 0.5 and y -0.1 to 0.1; the ray is already at
    // y = 0.15 where the wall begins and passes over it.
    const Vec2 seen{1, 1.2f};  // past x = -1, on the line from the light
    struct Case {
        const char* name;
        void (*change)(LightOccluder&);
        bool dark;
    } cases[] = {
        {"standing", [](LightOccluder&) {}, true},
        {"disabled", [](LightOccluder& o) { o.setEnabled(false); }, false},
        {"its object inactive", [](LightOccluder& o) { o.gameObject().setActive(false); }, false},
        {"turned flat with its object", [](LightOccluder& o) { o.gameObject().transform().rotation = 90; }, false},
    };
    for (const Case& c : cases) {
        LightOccluder& o = wall({-1.1f, -1.5f}, {-0.9f, 1.5f});
        c.change(o);
        const float r = at(shot(), seen).r;
        if (c.dark) EXPECT_NEAR(r, 0.08f, 0.02f) << c.name;
        else EXPECT_GT(r, 0.4f) << c.name;
        // A wall left standing would darken the point in the cases after it, which expect light.
        world.destroy(o.gameObject());
    }
}

TEST_F(LightCompositeTest, ALightSetIntoAWallShinesFromItsFaceNotThroughIt) {
    wall({-1, -3}, {0, 3});
    // Both points are at most 2 units from either light position, well within the radius of 5, so
    // only the wall can make the second one dark.
    const Vec2 before{1, 0}, behind{-2, 0};
    for (float x : {-0.2f, 0.0f}) {  // in the wall near its east face, and on that face
        PointLight& l = light({x, 0}, 5);
        const Image img = shot();
        EXPECT_GT(at(img, before).r, 0.3f) << x;
        EXPECT_NEAR(at(img, behind).r, 0.08f, 0.02f) << x;
        world.destroy(l.gameObject());
    }
}

TEST_F(LightCompositeTest, AShadowsEdgeIsSofterTheLargerTheFlame) {
    PointLight& l = light({-3, 0}, 8);
    l.falloff = 1;
    wall({-1, -1.5f}, {0, 1.5f});
    // Across the shadow edge from the corner (-1, 1.5), three units past it.
    const Vec2 along{0.8f, 0.6f}, across{0.6f, -0.8f};
    const Vec2 middle = Vec2{-1, 1.5f} + along * 3;
    // Measures the soft edge by walking across it from the lit side to the dark side and counting
    // the samples that are clearly neither. Steps of 0.05 units are 0.9 of a pixel, so finer ones
    // would read the same pixels again.
    auto edgeWidth = [&](float flame) {
        l.sourceRadius = flame;
        const Image img = shot();
        const float lit = at(img, middle - across * 0.8f).r, dark = 0.08f;
        int between = 0;
        for (float s = -0.8f; s <= 1.6f; s += 0.05f) {
            const float r = at(img, middle + across * s).r;
            // Adds 1 for a sample between 10% and 90% of the way from dark to lit. With lit at
            // 0.48 and dark at 0.08 that is from 0.12 to 0.44.
            between += r > dark + 0.1f * (lit - dark) && r < lit - 0.1f * (lit - dark);
        }
        EXPECT_GT(lit, 0.3f);
        EXPECT_NEAR(at(img, middle + across * 1.6f).r, dark, 0.02f) << "deep in the shadow";
        return static_cast<float>(between) * 0.05f;  // world units
    };
    // By geometry a round flame of radius 0.6, 2.5 units before the corner, blurs the edge 3 units
    // past it over 1.2 * 3 / 2.5 = 1.44 units. That is 0.72 to either side, which the walk from
    // -0.8 to 1.6 covers.
    const float hard = edgeWidth(0), wide = edgeWidth(0.6f);
    EXPECT_LT(hard, 0.3f);
    EXPECT_GT(wide, hard + 0.3f);
}

TEST_F(LightCompositeTest, EmissiveSpritesGlowInTheDark) {
    GameObject& glow = world.createObject("Glow");
    glow.transform().position = {3, 2, 0};
    auto& s = glow.addComponent<SpriteRenderer>();
    s.sprite = white;
    s.color = {0, 1, 0, 1};
    // Above the floor, which would otherwise tie with it in order and depth.
    s.sortingOrder = 1;
    Image img = shot();
    EXPECT_LT(at(img, {3, 2}).g, 0.15f);  // lit like the rest: dark
    // Emissive sprites are drawn after the light pass, so the green keeps its full value instead
    // of being multiplied by the ambient 0.08.
    s.emissive = true;
    img = shot();
    EXPECT_GT(at(img, {3, 2}).g, 0.95f);
    EXPECT_LT(at(img, {3, 2}).r, 0.05f);
}

TEST_F(LightCompositeTest, ScreenEffectsDarkenCornersAndGrade) {
    world.find("Ambient")->setActive(false);  // unlit: a white frame
    auto& fx = world.createObject("Volume").addComponent<ScreenEffects>();
    fx.vignetteIntensity = 1;
    Image img = shot();
    EXPECT_GT(img.at(160, 90).r, 0.95f);
    EXPECT_LT(img.at(1, 1).r, 0.2f);
    // Switched off again so that the tint is measured alone.
    fx.vignetteIntensity = 0;
    fx.tint = {1, 0.5f, 0.5f, 1};
    img = shot();
    EXPECT_NEAR(img.at(160, 90).g, 0.5f, 0.02f);
    // The tint stays on. Grey can come out only if saturation is applied after it: the other way
    // round, white would stay white and then turn to (1, 0.5, 0.5).
    fx.saturation = 0;
    img = shot();
    const Color grey = img.at(160, 90);
    EXPECT_NEAR(grey.r, grey.g, 0.01f);
    EXPECT_NEAR(grey.g, grey.b, 0.01f);
    fx.setEnabled(false);
    img = shot();
    EXPECT_GT(img.at(160, 90).g, 0.95f);
}

TEST_F(LightCompositeTest, TilesCoverWhatIsUnderThemOnlyWhereTheyAreOpaque) {
    world.find("Ambient")->setActive(false);  // unlit: the tiles' own colours over the white floor
    // Tiles take two columns each, so the fourth, columns 6 and 7, stays opaque.
    Image sheet(8, 2, {0, 0, 1, 1});          // four 2 x 2 tiles: opaque blue, ...
    for (int y = 0; y < 2; ++y) {
        sheet.set(2, y, {0, 0, 1, 0.5f});  // ... half see-through, ...
        sheet.set(3, y, {0, 0, 1, 0.5f});
    }
    // Row 0 is the top of the sheet, so this is the upper left pixel of the third tile. The
    // painting has to be finished before the image is moved into the texture.
    sheet.set(4, 0, {0, 0, 1, 0});  // ... one corner clear, ...
    const TextureHandle t = Texture::create(std::move(sheet), "tiles");
    GameObject& o = world.createObject("Tiles");
    o.transform().position = {-4, -1, 0};
    auto& map = o.addComponent<TileMapRenderer>();
    map.sortingOrder = 1;  // over the floor
    // Tiles are 2 pixels wide at 1 pixel a unit, so a sheet pixel covers one unit. The third cell
    // spans x 0 to 2 and y -1 to 1, which puts its clear pixel at x 0 to 1, y 0 to 1.
    map.cellSize = {2, 2};
    for (int i = 0; i < 4; ++i)
        map.tiles.push_back(std::make_shared<Sprite>(Sprite{"tile", t, {2 * i, 0, 2, 2}, {0, 0}, 1}));
    map.resize(4, 1);
    for (int x = 0; x < 4; ++x) map.setTile(x, 0, x);
    struct Case {
        const char* name;
        Color tint;
        int tile;
        Vec2 at;
        float red;  // the white floor's share showing through
    } cases[] = {
        {"opaque", {1, 1, 1, 1}, 0, {-3, 0}, 0},
        {"half see-through", {1, 1, 1, 1}, 1, {-1, 0}, 0.5f},
        {"in the clear corner", {1, 1, 1, 1}, 2, {0.5f, 0.5f}, 1},
        {"beside the clear corner", {1, 1, 1, 1}, 2, {1.5f, -0.5f}, 0},
        {"opaque, drawn half see-through", {1, 1, 1, 0.5f}, 0, {-3, 0}, 0.5f},
    };
    for (const Case& c : cases) {
        // The last case changes nothing but the tint's alpha: a tile with opaque pixels must then
        // let the floor through too.
        map.color = c.tint;
        const Color p = at(shot(), c.at);
        // The tiles have no red and the floor has full red, so the red that is read equals 1 minus
        // the tile's opacity. Blue is full in both and must stay 1 whatever the mix.
        EXPECT_NEAR(p.r, c.red, 0.03f) << c.name;
        EXPECT_NEAR(p.b, 1, 0.03f) << c.name;
    }
}

TEST_F(LightCompositeTest, TheBackgroundShowsWhereTheFloorLeavesAnyGap) {
    world.find("Ambient")->setActive(false);
    world.find("Floor")->setActive(false);
    // Green occurs in neither tile, so any green in a pixel is background.
    world.find("Camera")->getComponent<Camera>()->backgroundColor = {0, 1, 0, 1};
    Image sheet(4, 2, {0, 0, 1, 1});  // an opaque blue tile and a half see-through one
    for (int y = 0; y < 2; ++y)
        for (int x = 2; x < 4; ++x) sheet.set(x, y, {0, 0, 1, 0.5f});
    const TextureHandle t = Texture::create(std::move(sheet), "tiles");
    GameObject& o = world.createObject("Tiles");
    o.transform().position = {-12, -8, 0};  // 24 x 16 cells over the 17.8 x 10 view
    auto& map = o.addComponent<TileMapRenderer>();
    for (int i = 0; i < 2; ++i) map.tiles.push_back(std::make_shared<Sprite>(Sprite{"tile", t, {2 * i, 0, 2, 2}, {0, 0}, 2}));
    map.resize(24, 16);
    struct Case {
        const char* name;
        int tileAtTheCentre;
        Vec2 mapOffset;  // from its place over the whole view
        Color centre, corner;
    } cases[] = {
        {"a whole floor", 0, {0, 0}, {0, 0, 1, 1}, {0, 0, 1, 1}},
        {"an empty cell", -1, {0, 0}, {0, 1, 0, 1}, {0, 0, 1, 1}},
        {"a see-through cell", 1, {0, 0}, {0, 0.5f, 0.5f, 1}, {0, 0, 1, 1}},
        {"a floor short of the view's corner", 0, {5, 0}, {0, 0, 1, 1}, {0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        // Refills the whole map, since the case before may have left another tile in the centre.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 24; ++x) map.setTile(x, y, 0);
        // With the map at (-12, -8) this cell spans 0 to 1 on both axes, so its middle is (0.5,
        // 0.5); the offset is added to that when the pixel is read.
        map.setTile(12, 8, c.tileAtTheCentre);
        o.transform().position = Vec3{-12 + c.mapOffset.x, -8 + c.mapOffset.y, 0};
        const Image img = shot();
        // In the last case the map starts at x = -7 while the view starts at -8.9, so the pixel
        // near the top left corner has no tile under it.
        const std::pair<Color, Color> seenAndWanted[] = {{at(img, Vec2{0.5f, 0.5f} + c.mapOffset), c.centre},
                                                         {img.at(1, 1), c.corner}};
        for (const auto& [p, want] : seenAndWanted) {
            EXPECT_NEAR(p.g, want.g, 0.03f) << c.name;
            EXPECT_NEAR(p.b, want.b, 0.03f) << c.name;
        }
    }
}

// Contrast scales the distance from 0.5: at 2, 0.75 becomes 0.5 + 0.25 * 2 = 1 and 0.25 becomes 0,
// while at 0 every colour ends at 0.5. Grade lists saturation first, and {1, 1} changes nothing.
TEST(ColorGrade, SaturationAndContrast) {
    struct Case {
        Grade grade;
        Color in, out;
    } cases[] = {
        {{1, 1}, {0.8f, 0.2f, 0.4f, 1}, {0.8f, 0.2f, 0.4f, 1}},
        {{0, 1}, {1, 0, 0, 0.5f}, {0.3f, 0.3f, 0.3f, 0.5f}},   // luma of red, alpha kept
        {{1, 2}, {0.75f, 0.5f, 0.25f, 1}, {1, 0.5f, 0, 1}},
        {{1, 0}, {0.9f, 0.1f, 0.3f, 1}, {0.5f, 0.5f, 0.5f, 1}},
    };
    for (const Case& c : cases) {
        Image img(1, 1, c.in);
        applyGrade(img, c.grade);
        const Color o = img.at(0, 0);
        EXPECT_NEAR(o.r, c.out.r, 0.02f);
        EXPECT_NEAR(o.g, c.out.g, 0.02f);
        EXPECT_NEAR(o.b, c.out.b, 0.02f);
        EXPECT_NEAR(o.a, c.out.a, 0.01f);
    }
}

}  // namespace
}  // namespace tl::test
