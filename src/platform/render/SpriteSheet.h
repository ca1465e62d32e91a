#pragma once
// Contract other modules build on: sprites written as text. One file is one sheet (one texture)
// holding named frames; data files name a frame "file#frame" (the file's path under
// assets/sprites without ".txt"), or just "file" for its first frame.
//
// The format, line by line (leading and trailing spaces ignored outside frame rows):
//
//   ; a comment (only at the start of a line)
//   pixels-per-unit 16        optional, default 16: how many pixels make one world unit
//   pivot 0.5 0.5             optional, default 0.5 0.5: 0..1 from the frame's bottom-left
//   palette                   starts the palette; one entry a line until a blank line:
//   . transparent               a character, then #rrggbb, #rrggbbaa or "transparent"
//   # #3b2f2f
//   o #ffcc00c0
//
//   frame walk1               starts a frame; its rows follow, one line each, until a blank
//   frame walk2 pivot 0.5 0   line or the end of the file (a frame may set its own pivot)
//   ..oo..
//   .o##o.
//
// Every row of a frame has the same width and uses only palette characters; spaces are not
// palette characters. Frame names are unique within a file. Errors name the file and line and
// say what was expected there.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Sprite.h"

namespace tl {

/// A failed load: where and what.
struct SpriteError {
    std::string file;
    int line = 0;  // 0: the file as a whole
    std::string message;
    /// "file:line: message".
    std::string text() const;
};

/// The frames of one file, sharing its texture, in file order.
struct SpriteSheet {
    std::string name;
    TextureHandle texture;
    std::vector<SpriteHandle> frames;
    /// The frame of that name, or nullptr.
    SpriteHandle frame(std::string_view frameName) const;
};

/// A sheet or the reason there is none.
struct SpriteSheetResult {
    std::optional<SpriteSheet> sheet;
    std::optional<SpriteError> error;
    explicit operator bool() const { return sheet.has_value(); }
};

/// Parses a sheet from text; file is the name errors and sprite names use ("test/character").
SpriteSheetResult parseSpriteSheet(std::string_view text, const std::string& file);
/// Reads and parses a file; name is what sprite names start with.
SpriteSheetResult loadSpriteSheet(const std::string& path, const std::string& name);

/// Loads sheets under a root folder on first use and keeps them; what scene data resolves
/// "sprite" fields through.
class SpriteLibrary {
public:
    explicit SpriteLibrary(std::string root = "assets/sprites");
    const std::string& root() const { return root_; }
    void setRoot(std::string root);

    /// The sprite "file#frame" or "file" (its first frame); nullptr with *error set when the
    /// file cannot be loaded or has no such frame.
    SpriteHandle find(std::string_view name, std::string* error = nullptr);
    /// The whole sheet of a file, loading it on first use.
    const SpriteSheet* sheet(std::string_view file, std::string* error = nullptr);

private:
    std::string root_;
    std::map<std::string, SpriteSheet, std::less<>> sheets_;
};

}  // namespace tl
