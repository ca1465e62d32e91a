/*
 * Parses sprite sheets from strings in memory, checking frames, pixels and pivots of a good sheet
 * and the file, line and message reported for broken ones. The library tests then look frames up
 * by name in the real sheets under assets/sprites, where a name is a sheet path that may be
 * followed by '#' and a frame. Both halves expect failure as an error text beside an empty result.
 */
#include <gtest/gtest.h>

#include "platform/render/SpriteSheet.h"

namespace tl::test {
namespace {

// Frame b overrides the sheet's pivot and frame a takes it over, so both ways are covered. The '#'
// is a palette character here as well as the start of a colour.
constexpr const char* kGood = R"(; two frames
pixels-per-unit 8
pivot 0.5 0

palette
. transparent
# #ff0000
o #00ff0080

frame a
.#.
#o#

frame b pivot 0 1
##
)";

TEST(SpriteSheet, ParsesFramesPixelsAndPivots) {
    auto r = parseSpriteSheet(kGood, "test/mini");
    ASSERT_TRUE(r) << r.error->text();
    const SpriteSheet& s = *r.sheet;
    ASSERT_EQ(s.frames.size(), 2u);
    SpriteHandle a = s.frame("a"), b = s.frame("b");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->name, "test/mini#a");
    EXPECT_EQ(a->texture, b->texture);  // one atlas per file
    EXPECT_EQ(a->region.w, 3);
    EXPECT_EQ(a->region.h, 2);
    EXPECT_EQ(a->pivot, (Vec2{0.5f, 0}));
    EXPECT_EQ(b->pivot, (Vec2{0, 1}));
    // Three pixels at 8 pixels a unit are 0.375 units.
    EXPECT_FLOAT_EQ(a->size().x, 3.0f / 8);
    const Image& px = a->texture->pixels();
    // Both frames share one atlas, so frame coordinates must be shifted by the corner of the
    // frame's region. Rows count from the top: (1, 1) in frame a is the 'o' in the middle of its
    // second row.
    auto at = [&](const Sprite& f, int x, int y) { return px.at(f.region.x + x, f.region.y + y); };
    EXPECT_EQ(at(*a, 0, 0).a, 0);                       // '.' is clear
    EXPECT_EQ(at(*a, 1, 0), (Color{1, 0, 0, 1}));       // '#' red
    EXPECT_NEAR(at(*a, 1, 1).a, 128 / 255.0f, 1e-6f);   // 'o' half green
    EXPECT_EQ(at(*b, 1, 0), (Color{1, 0, 0, 1}));
    EXPECT_EQ(s.frame("c"), nullptr);
}

TEST(SpriteSheet, BrokenTextNamesLineAndExpectation) {
    const std::string palette = "palette\n. transparent\n# #102030\n\n";
    // Lines count from 1; 0 is expected when the fault is that the whole text has no frames. The
    // message need only contain the given words.
    struct Case {
        std::string text;
        int line;
        std::string says;
    } cases[] = {
        {"", 0, "no frames"},
        {"palette\n. transparent\n", 0, "no frames"},
        {"palete\n", 1, "unknown line 'palete'"},
        {"pixels-per-unit zero\n", 1, "number above 0"},
        {"pixels-per-unit -2\n", 1, "number above 0"},
        {"pivot 0.5\n", 1, "pivot X Y"},
        {"frame a\n.#\n", 1, "before the palette"},
        {"palette\n. red\n", 2, "expected a colour"},
        {"palette\n. #12345\n", 2, "expected a colour"},
        {"palette\n. #gg0000\n", 2, "expected a colour"},
        {"palette\n.\n", 2, "one character and a colour"},
        {"palette\nab #ffffff\n", 2, "must be one character"},
        {"palette\n. #ffffff\n. #000000\n", 3, "given twice"},
        {palette + "frame a\n.#\n#\n", 7, "row 2 of frame 'a' is 1 characters wide, expected 2"},
        {palette + "frame a\n.x\n", 6, "character 'x' at column 2 of frame 'a' is not in the palette"},
        {palette + "frame a\n .#\n", 6, "character ' ' at column 1"},
        {palette + "frame a\n\nframe b\n#\n", 5, "frame 'a' has no rows"},
        {palette + "frame a\n.#\n\n#.\n", 8, "a row outside a frame"},
        {"palette\n. transparent\nframe a\n.\n", 3, "a blank line must end the palette"},
        {palette + "frame a\n#\n\nframe a\n#\n", 8, "frame 'a' is given twice (first on line 5)"},
        {palette + "frame\n#\n", 5, "expected 'frame NAME'"},
        {palette + "frame a pivot 1\n#\n", 5, "expected 'frame NAME' or 'frame NAME pivot X Y'"},
        {palette + "frame a b c d\n#\n", 5, "pivot X Y"},
        {palette + "frame a#b\n#\n", 5, "cannot hold '#'"},
        {palette + "frame a\n#\n\npalette\n", 8, "a second palette"},
        {palette + "frame a\n#\n\npixels-per-unit 4\n", 8, "must come before the frames"},
    };
    for (const Case& c : cases) {
        // Adds the broken text to any failure below, which would otherwise not show which case it
        // came from.
        SCOPED_TRACE(c.text);
        auto r = parseSpriteSheet(c.text, "test/bad");
        ASSERT_FALSE(r);
        ASSERT_TRUE(r.error);
        EXPECT_EQ(r.error->file, "test/bad");
        EXPECT_EQ(r.error->line, c.line);
        EXPECT_NE(r.error->message.find(c.says), std::string::npos) << r.error->message;
    }
}

TEST(SpriteSheet, ErrorTextStartsWithFileAndLine) {
    auto r = parseSpriteSheet("palette\n. red\n", "test/bad");
    ASSERT_TRUE(r.error);
    // Searching backwards from position 0 can match only at the very start, so this tests a
    // prefix. The bad colour is on the second line, hence the 2.
    EXPECT_EQ(r.error->text().rfind("test/bad:2: ", 0), 0u) << r.error->text();
}

TEST(SpriteLibrary, FindsFramesOfTheTestSheets) {
    SpriteLibrary lib(std::string(TOMBLIGHT_SOURCE_DIR) + "/assets/sprites");
    std::string error;
    SpriteHandle walk = lib.find("test/character#walk1", &error);
    ASSERT_TRUE(walk) << error;
    EXPECT_EQ(walk->name, "test/character#walk1");
    // A name without '#' still gives a frame: here idle, which the error text in the next test
    // also lists first.
    SpriteHandle first = lib.find("test/character", &error);
    ASSERT_TRUE(first) << error;
    EXPECT_EQ(first->name, "test/character#idle");
    EXPECT_EQ(lib.sheet("test/character"), lib.sheet("test/character"));  // loaded once
    ASSERT_TRUE(lib.find("test/tile#wall", &error)) << error;
    ASSERT_TRUE(lib.find("test/torch#lit2", &error)) << error;
}

TEST(SpriteLibrary, MissingAndUnsafeNamesAreErrors) {
    SpriteLibrary lib(std::string(TOMBLIGHT_SOURCE_DIR) + "/assets/sprites");
    // The first two names are well formed and fail on a missing frame or file; the others are
    // refused for their form. On a POSIX system "test//tile" would lead to the same file as
    // "test/tile", so only a check of the name itself can turn it down.
    struct Case {
        std::string name, says;
    } cases[] = {
        {"test/character#run", "has no frame 'run' (it has idle, walk1, walk2)"},
        {"test/nothing", "cannot read the sprite file"},
        {"../scenes/menu", "relative path under the sprite folder"},
        {"/etc/passwd", "relative path under the sprite folder"},
        {"test//tile", "relative path under the sprite folder"},
        {"", "relative path under the sprite folder"},
    };
    for (const Case& c : cases) {
        // A fresh string for each name, so a message left by the case before cannot satisfy the
        // check.
        std::string error;
        EXPECT_EQ(lib.find(c.name, &error), nullptr) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
}

}  // namespace
}  // namespace tl::test
