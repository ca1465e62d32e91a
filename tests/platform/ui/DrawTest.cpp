// What the interface draws, on the recording backend: text labels and image fills.
#include "UiFixture.h"
#include "platform/core/Log.h"

namespace tl::test {
namespace {

// Looks at what the recording backend holds after frame(). Tests that draw several frames still
// expect one command, so the recording covers just the latest frame.
class DrawTest : public UiFixture {
protected:
    std::vector<RecordingGraphics::Command> drawn(RecordingGraphics::Kind k) { return graphics.commandsOf(k); }
};

// The comparison adds 1 or 0 for each pixel. The threshold of half alpha leaves out the faint
// edges of the glyphs.
int opaquePixels(const Texture& t) {
    int n = 0;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) n += t.pixels().at(x, y).a > 0.5f;
    return n;
}

TEST_F(DrawTest, TextDrawsItsStringInItsRectangle) {
    GameObject& o = widget("OilText", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 100});
    auto& text = o.addComponent<ui::Text>();
    text.text = "Oil 100%";
    text.alignment = "MiddleCenter";
    text.color = {1, 0.8f, 0.2f, 1};
    frame();
    auto draws = drawn(RecordingGraphics::Kind::Texture);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].texture, "text: Oil 100%");
    EXPECT_EQ(draws[0].params.tint, text.color);
    ASSERT_TRUE(text.texture());
    // The label is centred in a 400 pixel box, but the rectangle is the size of the rendered text.
    // Its middle is at 960, 540 while its width stays below that of the box.
    const Rect r = draws[0].rect;
    EXPECT_EQ(r.w, static_cast<float>(text.texture()->width())) << "drawn at its own pixel size";
    EXPECT_NEAR(r.x + r.w / 2, 960, 0.5f);
    EXPECT_NEAR(r.y + r.h / 2, 540, 0.5f);
    EXPECT_GT(r.w, 60);
    EXPECT_LT(r.w, 400);
    EXPECT_GT(opaquePixels(*text.texture()), 50) << "the glyphs are there";

    // The id is copied because the texture is replaced when the string changes. The same id means
    // the texture was reused; a new one means the text was rendered again.
    const auto first = text.texture()->id();
    frame();
    EXPECT_EQ(text.texture()->id(), first) << "unchanged text is not rasterised again";
    text.text = "Oil 99%";
    frame();
    EXPECT_NE(text.texture()->id(), first);
    EXPECT_EQ(drawn(RecordingGraphics::Kind::Texture)[0].texture, "text: Oil 99%");
}

TEST_F(DrawTest, SpanishLettersAreDrawnAsTheLettersTheyAre) {
    ui::FontCache fonts;  // the interface's own font
    EXPECT_TRUE(fonts.missingGlyphs("ñáéíóúü¿¡ ÑÁÉÍÓÚÜ").empty()) << "the interface font has every Spanish letter";
    // The byte F1 starts a multi-byte sequence in UTF-8, but the "o" after it cannot continue one.
    // The broken byte is reported as the replacement character, not as a missing "ñ".
    EXPECT_EQ(fonts.missingGlyphs("a\xF1o"), std::vector<std::string>{"\uFFFD"}) << "Latin-1 bytes are not letters";

    // Each word with its accent against the same word without: as wide (one glyph for one
    // letter, not two for its two UTF-8 bytes), yet drawn differently.
    const std::pair<const char*, const char*> words[] = {
        {"año", "ano"}, {"¿Qué?", "?Que?"}, {"¡Corre!", "!Corre!"}, {"pingüino", "pinguino"}, {"ÉXITO", "EXITO"}};
    for (const auto& [spanish, plain] : words) {
        SCOPED_TRACE(spanish);
        TextureHandle a = fonts.render(spanish, 48, 0, ui::LineAlign::Left);
        TextureHandle b = fonts.render(plain, 48, 0, ui::LineAlign::Left);
        ASSERT_TRUE(a && b);
        // A few pixels are allowed for small differences between the glyphs. A letter drawn as two
        // glyphs would make the word wider than that.
        EXPECT_NEAR(a->width(), b->width(), 4);
        EXPECT_NE(a->pixels().rgba, b->pixels().rgba);
    }

    std::vector<std::string> errors;
    // The sink captures the local errors, so the previous one must be put back before this test
    // ends. Otherwise a later message would write to a destroyed list.
    LogSink previous = setLogSink([&](LogLevel, std::string_view m) { errors.emplace_back(m); });
    GameObject& o = widget("Label", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 100});
    o.addComponent<ui::Text>().text = "bad \xF1";
    // Drawn twice on purpose: the broken text is still there in the second frame, but the error
    // must not be logged again.
    frame();
    frame();
    setLogSink(previous);
    ASSERT_EQ(errors.size(), 1u) << "said once";
    EXPECT_NE(errors[0].find("Text on Canvas/Label: the font"), std::string::npos) << errors[0];
}

TEST_F(DrawTest, TextAlignsToTheCornersAndWraps) {
    GameObject& o = widget("Label", nullptr, {0.5f, 0.5f}, {0, 0}, {300, 400});
    auto& text = o.addComponent<ui::Text>();
    text.text = "A sentence long enough to need a few lines in this box";
    text.alignment = "LowerRight";
    frame();
    auto draws = drawn(RecordingGraphics::Kind::Texture);
    ASSERT_EQ(draws.size(), 1u);
    const Rect r = draws[0].rect;
    EXPECT_LE(r.w, 300);
    EXPECT_GT(r.h, 60) << "wrapped onto several lines";
    // The box is 300 x 400 around 960, 540, so its right edge is at 1110 and its lower edge at
    // 740. The text must end at both, whatever its own size.
    EXPECT_NEAR(r.x + r.w, 960 + 150, 0.5f);
    EXPECT_NEAR(r.y + r.h, 540 + 200, 0.5f);
}

TEST_F(DrawTest, MissingFontIsLoggedWithItsPath) {
    std::vector<std::string> errors;
    LogSink previous = setLogSink([&](LogLevel, std::string_view m) { errors.emplace_back(m); });
    ui.setFontPath("/nonexistent/Font.ttf");
    widget("Label", nullptr, {0.5f, 0.5f}, {0, 0}, {300, 100}).addComponent<ui::Text>().text = "Hi";
    frame();
    frame();
    setLogSink(previous);
    ASSERT_EQ(errors.size(), 1u) << "once, not every frame";
    EXPECT_NE(errors[0].find("/nonexistent/Font.ttf"), std::string::npos);
    // Without a font the label is left out of the drawing, and the frame still completes.
    EXPECT_TRUE(drawn(RecordingGraphics::Kind::Texture).empty());
}

struct FillCase {
    const char* direction;
    Rect expected;  // screen pixels of a 400 x 100 image centred on 960, 540
};

// The image covers x 760 to 1160 and y 490 to 590. A quarter of the width is 100, so RightToLeft
// starts at 1160 - 100 = 1060; a quarter of the height is 25, so BottomToTop starts at 590 - 25 =
// 565.
TEST_F(DrawTest, ImageFillCutsInItsDirection) {
    GameObject& o = widget("OilFill", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 100});
    auto& image = o.addComponent<ui::Image>();
    image.fillAmount = 0.25f;
    const FillCase cases[] = {
        {"LeftToRight", {760, 490, 100, 100}},
        {"RightToLeft", {1060, 490, 100, 100}},
        {"BottomToTop", {760, 565, 400, 25}},
        {"TopToBottom", {760, 490, 400, 25}},
    };
    for (const FillCase& c : cases) {
        image.fillDirection = c.direction;
        frame();
        auto fills = drawn(RecordingGraphics::Kind::FillRect);
        ASSERT_EQ(fills.size(), 1u) << c.direction;
        EXPECT_EQ(fills[0].rect, c.expected) << c.direction;
    }
    // An empty fill gives no draw command at all, not a rectangle of zero width.
    image.fillAmount = 0;
    frame();
    EXPECT_TRUE(drawn(RecordingGraphics::Kind::FillRect).empty());
}

TEST_F(DrawTest, PartlyFilledSpriteIsCutByTextureCoordinates) {
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = Texture::create(Image(32, 16, {1, 1, 1, 1}), "gauge");
    sprite->region = {16, 0, 16, 16};  // the right half of the sheet
    GameObject& o = widget("Gauge", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 100});
    auto& image = o.addComponent<ui::Image>();
    image.sprite = sprite;
    image.fillAmount = 0.5f;
    frame();
    auto tris = drawn(RecordingGraphics::Kind::Triangles);
    ASSERT_EQ(tris.size(), 1u);
    EXPECT_EQ(tris[0].texture, "gauge");
    float maxU = 0, maxX = 0;
    for (const Vertex& v : tris[0].vertices) {
        maxU = std::max(maxU, v.uv.x);
        maxX = std::max(maxX, v.position.x);
    }
    // Half of the 16 pixel region is 8, so the cut is at (16 + 8) / 32 = 0.75 of the sheet. On
    // screen, half of 400 from the left edge at 760 ends at 960. Cutting only one of the two would
    // squeeze or stretch the picture.
    EXPECT_NEAR(maxU, 0.75f, 1e-5f);
    EXPECT_NEAR(maxX, 960, 1e-3f);

    image.fillAmount = 1;
    frame();
    // A full fill needs no cutting and is drawn as a plain texture command with the region as its
    // source, so the kind of command changes with the amount.
    auto whole = drawn(RecordingGraphics::Kind::Texture);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0].source, (PixelRect{16, 0, 16, 16}));
}

TEST_F(DrawTest, GroupAlphaFadesEverythingBelow) {
    GameObject& panel = widget("Panel", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 400});
    panel.addComponent<ui::CanvasGroup>().alpha = 0.5f;
    auto& image = widget("Back", &panel, {0.5f, 0.5f}, {0, 0}, {100, 100}).addComponent<ui::Image>();
    image.color = {1, 1, 1, 0.8f};
    frame();
    auto fills = drawn(RecordingGraphics::Kind::FillRect);
    ASSERT_EQ(fills.size(), 1u);
    // The group's alpha multiplies the image's own: 0.5 x 0.8 = 0.4. The image is a child of the
    // panel, so the value is passed down.
    EXPECT_NEAR(fills[0].color.a, 0.4f, 1e-6f);
}

TEST_F(DrawTest, BadDirectionOrAlignmentIsLoggedWithTheObject) {
    std::vector<std::string> errors;
    LogSink previous = setLogSink([&](LogLevel, std::string_view m) { errors.emplace_back(m); });
    GameObject& o = widget("Gauge", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 100});
    o.addComponent<ui::Image>().fillDirection = "Sideways";
    o.addComponent<ui::Text>().alignment = "Middle";
    frame();
    frame();
    setLogSink(previous);
    // One error for each bad value over two frames, the image's before the text's.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Canvas/Gauge"), std::string::npos);
    EXPECT_NE(errors[0].find("\"Sideways\""), std::string::npos);
    EXPECT_NE(errors[1].find("\"Middle\""), std::string::npos);
    EXPECT_EQ(drawn(RecordingGraphics::Kind::FillRect).size(), 1u) << "drawn as the default meanwhile";
}

}  // namespace
}  // namespace tl::test
