/*
 * Turns the text of a sprite file into a sheet: a palette of one-character colours, then frames
 * drawn as rows of those characters. loadSpriteSheet reads the file and passes its text to
 * parseSpriteSheet, whose Parser sends one line at a time through take, which picks a handler from
 * the current state and the line's words. Finished frames gather in frames_ and go to packSheet
 * together at the end. Errors travel as values: the first one is kept, stops the loop and is
 * returned in place of a sheet.
 */
#include "platform/render/SpriteSheet.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <sstream>

#include "platform/render/SpriteSheetPacker.h"

namespace tl {

std::string SpriteError::text() const {
    return line > 0 ? file + ":" + std::to_string(line) + ": " + message : file + ": " + message;
}

// Sprites carry their full "file#frame" name, so the sheet's own name is put in front before
// comparing; nullptr when no frame matches.
SpriteHandle SpriteSheet::frame(std::string_view frameName) const {
    const std::string full = name + "#" + std::string(frameName);
    for (const SpriteHandle& f : frames)
        if (f->name == full) return f;
    return nullptr;
}

namespace {

// Drops '\r' at the end as well, so that files with Windows line endings read the same.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The words are views into s and last only as long as its text. Runs of blanks give no empty
// words.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    for (std::size_t i = 0; i < s.size();) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        std::size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// The whole of s must be the number: "16px" stops from_chars early and is refused.
std::optional<float> number(std::string_view s) {
    float v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<std::array<std::uint8_t, 4>> colour(std::string_view s) {
    if (s == "transparent") return std::array<std::uint8_t, 4>{0, 0, 0, 0};
    if (s.size() != 7 && s.size() != 9) return std::nullopt;
    if (s[0] != '#') return std::nullopt;
    // Alpha starts opaque and is overwritten only by a fourth pair of digits: "#ff8000" gives 255,
    // 128, 0, 255.
    std::array<std::uint8_t, 4> c{0, 0, 0, 255};
    for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        unsigned v = 0;
        auto [end, ec] = std::from_chars(s.data() + 1 + i * 2, s.data() + 3 + i * 2, v, 16);
        // Checking end catches a pair such as "1g", where from_chars succeeds after one digit.
        if (ec != std::errc{} || end != s.data() + 3 + i * 2) return std::nullopt;
        c[i] = static_cast<std::uint8_t>(v);
    }
    return c;
}

/// One pass over the lines; the first error ends it.
class Parser {
public:
    Parser(std::string_view text, const std::string& file) : text_(text), file_(file) {}

    SpriteSheetResult run() {
        for (std::size_t pos = 0; pos <= text_.size() && !error_;) {
            std::size_t end = text_.find('\n', pos);
            if (end == std::string_view::npos) end = text_.size();
            ++line_;
            take(text_.substr(pos, end - pos));
            pos = end + 1;
        }
        // Closes a frame whose rows run to the end of the text with no newline or blank line after
        // them.
        if (!error_) finishFrame();
        if (!error_ && frames_.empty()) fail(0, "no frames: expected at least one 'frame NAME' followed by its rows");
        if (error_) return {std::nullopt, error_};
        return packSheet(file_, frames_, pixelsPerUnit_, error_);
    }

private:
    enum class State { Top, Palette, Frame };

    void fail(int line, std::string message) {
        if (!error_) error_ = SpriteError{file_, line, std::move(message)};
    }

    // The order of the tests matters. Comments go first, so one inside a palette or frame does not
    // end it, while a blank line does. Inside a frame a line is a row before it can be a keyword.
    void take(std::string_view raw) {
        const std::string_view t = trim(raw);
        if (!t.empty() && t.front() == ';') return;
        if (t.empty()) {
            if (state_ == State::Frame) finishFrame();
            state_ = State::Top;
            return;
        }
        if (state_ == State::Palette) {
            // Without this test the line would be reported as a bad palette entry. An entry for
            // the character 'f' still passes, as it lacks the rest of the word.
            if (t.rfind("frame ", 0) == 0) return fail(line_, "a blank line must end the palette before the first frame");
            return paletteEntry(t);
        }
        const auto w = words(t);
        // Inside a frame, the single word "frame" is a row of five pixels; with a second word it
        // cannot be a row, since rows hold no spaces, so it starts the next frame.
        if (w[0] == "frame" && (state_ != State::Frame || w.size() > 1)) return startFrame(w);
        // The untrimmed line is passed on so that a leading blank is reported at its true column.
        if (state_ == State::Frame) return row(raw);
        if (w[0] == "palette") return startPalette(w);
        if (w[0] == "pixels-per-unit") return setPixelsPerUnit(w);
        if (w[0] == "pivot") {
            // Sets the default for frames started after this line; those already started keep the
            // pivot they copied.
            if (auto p = pivot(w, 0)) pivot_ = *p;
            return;
        }
        // This only chooses a more helpful message: a line made wholly of palette characters is
        // probably a row cut off by a blank line.
        if (paletteRow(t)) return fail(line_, "a row outside a frame: rows follow their 'frame NAME' line, with no blank line between");
        fail(line_, "unknown line '" + std::string(t) + "': expected palette, frame NAME, pixels-per-unit N or pivot X Y");
    }

    bool paletteRow(std::string_view t) const {
        return paletteSeen_ && std::all_of(t.begin(), t.end(), [this](char c) { return palette_[static_cast<unsigned char>(c)].has_value(); });
    }

    void startPalette(const std::vector<std::string_view>& w) {
        if (w.size() != 1) return fail(line_, "expected 'palette' alone on its line, its entries on the lines after");
        if (paletteSeen_) return fail(line_, "a second palette: a file has one palette");
        if (!frames_.empty() || inFrame_) return fail(line_, "the palette must come before the frames");
        paletteSeen_ = true;
        state_ = State::Palette;
    }

    void paletteEntry(std::string_view t) {
        const auto w = words(t);
        if (w.size() != 2)
            return fail(line_, "expected a palette entry: one character and a colour (#rrggbb, #rrggbbaa or transparent)");
        if (w[0].size() != 1) return fail(line_, "palette key '" + std::string(w[0]) + "' must be one character");
        const auto key = static_cast<unsigned char>(w[0][0]);
        if (key == ';') return fail(line_, "';' starts a comment and cannot be a palette character");
        if (key < 33 || key > 126) return fail(line_, "palette characters are printable ASCII without spaces");
        if (palette_[key]) return fail(line_, "palette character '" + std::string(w[0]) + "' is given twice");
        auto c = colour(w[1]);
        if (!c) return fail(line_, "expected a colour #rrggbb, #rrggbbaa or transparent, got '" + std::string(w[1]) + "'");
        palette_[key] = *c;
    }

    void setPixelsPerUnit(const std::vector<std::string_view>& w) {
        std::optional<float> v = w.size() == 2 ? number(w[1]) : std::nullopt;
        if (!v || *v <= 0) return fail(line_, "expected a number above 0 after pixels-per-unit");
        // The whole sheet is packed with one scale, so it has to be settled before a frame is
        // begun.
        if (!frames_.empty() || inFrame_) return fail(line_, "pixels-per-unit must come before the frames");
        pixelsPerUnit_ = *v;
    }

    // Reads "pivot X Y" from word `at` to the end of the line: at 0 for a line of its own, at 2
    // after "frame NAME". On failure the error is already recorded, so callers just stop.
    std::optional<Vec2> pivot(const std::vector<std::string_view>& w, std::size_t at) {
        std::optional<float> x = w.size() == at + 3 ? number(w[at + 1]) : std::nullopt;
        std::optional<float> y = w.size() == at + 3 ? number(w[at + 2]) : std::nullopt;
        if (w[at] != "pivot" || !x || !y) {
            fail(line_, "expected 'pivot X Y' with two numbers (0..1 from the bottom-left)");
            return std::nullopt;
        }
        return Vec2{*x, *y};
    }

    void startFrame(const std::vector<std::string_view>& w) {
        // A new frame line may follow the last row directly, without a blank line between.
        if (state_ == State::Frame) finishFrame();
        if (!paletteSeen_) return fail(line_, "frame before the palette: give the palette first");
        if (w.size() != 2 && w.size() != 5) return fail(line_, "expected 'frame NAME' or 'frame NAME pivot X Y'");
        const std::string name(w[1]);
        // '#' separates file from frame in a sprite's full name.
        if (name.find('#') != std::string::npos) return fail(line_, "frame name '" + name + "' cannot hold '#'");
        for (const FrameText& f : frames_)
            if (f.name == name) return fail(line_, "frame '" + name + "' is given twice (first on line " + std::to_string(f.line) + ")");
        current_ = FrameText{name, line_, pivot_, {}, 0};
        if (w.size() == 5) {
            auto p = pivot(w, 2);
            if (!p) return;
            current_.pivot = *p;
        }
        inFrame_ = true;
        state_ = State::Frame;
    }

    /// A row keeps its leading characters (a space there is an error); only trailing blanks go.
    void row(std::string_view raw) {
        std::string_view r = raw;
        while (!r.empty() && (r.back() == ' ' || r.back() == '\t' || r.back() == '\r')) r.remove_suffix(1);
        for (std::size_t i = 0; i < r.size(); ++i) {
            const auto ch = static_cast<unsigned char>(r[i]);
            if (!palette_[ch])
                return fail(line_, "character '" + std::string(1, r[i]) + "' at column " + std::to_string(i + 1) +
                                       " of frame '" + current_.name + "' is not in the palette");
        }
        // The first row sets the width that the later ones must match.
        if (!current_.rows.empty() && r.size() != current_.width)
            return fail(line_, "row " + std::to_string(current_.rows.size() + 1) + " of frame '" + current_.name + "' is " +
                                   std::to_string(r.size()) + " characters wide, expected " + std::to_string(current_.width) +
                                   " like its first row");
        current_.width = r.size();
        std::vector<std::array<std::uint8_t, 4>> pixels;
        // The loop above has found each character in the palette, so the optional holds a colour.
        for (char c : r) pixels.push_back(*palette_[static_cast<unsigned char>(c)]);
        current_.rows.push_back(std::move(pixels));
    }

    // Called at a blank line, at the next frame line and at the end of the text. inFrame_ makes a
    // repeated call do nothing, so a frame is stored once.
    void finishFrame() {
        if (!inFrame_) return;
        inFrame_ = false;
        if (current_.rows.empty()) return fail(current_.line, "frame '" + current_.name + "' has no rows");
        frames_.push_back(std::move(current_));
        current_ = {};
    }

    // A view, not a copy: the caller's text must outlive the parser.
    std::string_view text_;
    std::string file_;
    int line_ = 0;
    State state_ = State::Top;
    // Indexed by the character as unsigned char, which keeps bytes above 127 inside the array; an
    // empty slot means the character is not in the palette.
    std::array<std::optional<std::array<std::uint8_t, 4>>, 256> palette_{};
    bool paletteSeen_ = false, inFrame_ = false;
    float pixelsPerUnit_ = 16;
    Vec2 pivot_{0.5f, 0.5f};
    FrameText current_;
    std::vector<FrameText> frames_;
    std::optional<SpriteError> error_;
};

}  // namespace

SpriteSheetResult parseSpriteSheet(std::string_view text, const std::string& file) { return Parser(text, file).run(); }

SpriteSheetResult loadSpriteSheet(const std::string& path, const std::string& name) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {std::nullopt, SpriteError{path, 0, "cannot read the sprite file"}};
    std::ostringstream text;
    text << in.rdbuf();
    SpriteSheetResult r = parseSpriteSheet(text.str(), name);
    // Sprites are named after `name`, but an error should point at the file that was opened.
    if (r.error) r.error->file = path;
    return r;
}

}  // namespace tl
