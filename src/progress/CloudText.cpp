/*
 * Turns a progress record into the cloud text and back. write appends the fields one by one with
 * put; read first splits the text at the separators, works out the number of levels from the field
 * count, and then lets Fields parse them in the order write used. A failure at any step ends the
 * reading with a reason in why and no record, so a half-read one never gets out.
 */
#include "progress/CloudText.h"

#include <charconv>
#include <type_traits>
#include <vector>

namespace tl {

namespace {

constexpr char kSeparator = '|';
constexpr std::size_t kShownChars = 24;  // of a bad field, in the log line

void put(std::string& out, int v) {
    char buf[16];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
    out += kSeparator;
}

void put(std::string& out, float v) {
    // Fixed, not the shortest form: that may be 1e-05, which is no plain decimal.
    char buf[64];
    // 64 characters hold any finite float: the largest has 39 digits, and the smallest ones need
    // fewer than 50 characters.
    out.append(buf, std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed).ptr);
    out += kSeparator;
}

/// A field as a log line shows it: cut short, anything but printable ASCII as '?'.
std::string shown(std::string_view field) {
    std::string s;
    for (char c : field.substr(0, kShownChars)) s += (c >= ' ' && c <= '~') ? c : '?';
    if (field.size() > kShownChars) s += "...";
    return "\"" + s + "\"";
}

/// Reads fields in order; the first one that is not a number of its kind stops the reading.
class Fields {
public:
    Fields(std::vector<std::string_view> fields, std::string& why) : fields_(std::move(fields)), why_(why) {}

    template <class T>
    bool next(T& v, const std::string& what) {
        // at_ stays in bounds because read has made sure the count is 3 + 3n, and its calls take
        // exactly that many.
        const std::string_view f = fields_[at_];
        const auto [end, ec] = parse(f, v);
        // The number must fill the whole field: 12x stops at the x and is refused, as is
        // 3000000000 for an int.
        if (f.empty() || ec != std::errc() || end != f.data() + f.size()) {
            why_ = "field " + std::to_string(at_) + " (" + what + ") is " + (f.empty() ? "empty" : shown(f)) + ", not " +
                   (std::is_same_v<T, int> ? "a whole number" : "a decimal number");
            return false;
        }
        ++at_;
        return true;
    }
    template <class T>
    bool list(std::vector<T>& out, std::size_t n, const char* what) {
        out.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            if (!next(out[i], std::string(what) + " of level " + std::to_string(i))) return false;
        return true;
    }

private:
    static std::from_chars_result parse(std::string_view f, int& v) { return std::from_chars(f.data(), f.data() + f.size(), v); }
    static std::from_chars_result parse(std::string_view f, float& v) {
        return std::from_chars(f.data(), f.data() + f.size(), v, std::chars_format::general);
    }

    std::vector<std::string_view> fields_;
    std::string& why_;
    std::size_t at_ = 0;
};

}  // namespace

std::string CloudText::write(const PlayerData& d) {
    std::string out;
    put(out, d.totalStars);
    put(out, d.music);
    put(out, d.sfx);
    for (int v : d.levelStats) put(out, v);
    for (int v : d.minTimer) put(out, v);
    for (float v : d.secTimer) put(out, v);
    return out;
}

std::optional<PlayerData> CloudText::read(std::string_view text, std::string& why) {
    if (text.empty()) {
        why = "it is empty";
        return std::nullopt;
    }
    if (text.back() != kSeparator) {
        why = "it does not end with \"|\"";
        return std::nullopt;
    }
    std::vector<std::string_view> fields;
    // The closing separator checked above means that find succeeds for every field; without it,
    // npos + 1 would set start back to 0 and the loop would not end. "4|1|1|" gives three fields.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find(kSeparator, start);
        fields.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (fields.size() < 3 || (fields.size() - 3) % 3 != 0) {
        why = "it has " + std::to_string(fields.size()) + " fields; a cloud text has 3 and then 3 for each level";
        return std::nullopt;
    }
    // Taken before fields is moved away below. Nine fields give (9 - 3) / 3 = 2 levels; three give
    // none, which is accepted.
    const std::size_t n = (fields.size() - 3) / 3;
    PlayerData d;
    Fields in(std::move(fields), why);
    if (!in.next(d.totalStars, "total stars") || !in.next(d.music, "music volume") || !in.next(d.sfx, "sound volume") ||
        !in.list(d.levelStats, n, "stars") || !in.list(d.minTimer, n, "minutes") || !in.list(d.secTimer, n, "seconds"))
        return std::nullopt;
    return d;
}

}  // namespace tl
