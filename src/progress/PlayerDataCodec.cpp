/*
 * Turns a save record into checksummed bytes and back, and pulls decoded values into their allowed
 * ranges. Encoding appends the fields in a fixed order and ends with a CRC over everything written
 * so far. Decoding checks tag, size and checksum first, then walks the body with a Reader in that
 * same order, so the two functions must change together. Range repair is a separate step: decode
 * returns values as stored, and the caller runs bringIntoRange before using them.
 */
#include "progress/PlayerDataCodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>

namespace tl {

namespace {

constexpr std::array<std::uint8_t, 4> kTag{'T', 'L', 'G', 'D'};

// The lowest byte goes out first, whatever the machine's own order: 513 (0x0201) becomes 01 02 00
// 00.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// T must be 4 bytes wide, or bit_cast does not compile. Floats travel as their exact bit pattern,
// not-a-number included.
template <class T>
void putList(std::vector<std::uint8_t>& out, const std::vector<T>& list) {
    put32(out, static_cast<std::uint32_t>(list.size()));
    for (T v : list) put32(out, std::bit_cast<std::uint32_t>(v));
}

/// Reads forward through the bytes; every read checks that the bytes are there.
class Reader {
public:
    Reader(std::span<const std::uint8_t> bytes, std::string& why) : bytes_(bytes), why_(why) {}

    bool u32(std::uint32_t& v, const char* what) {
        // pos_ moves only after this check has passed, so it never exceeds the size and the
        // unsigned subtraction cannot wrap.
        if (bytes_.size() - pos_ < 4) return fail(std::string("the file ends inside ") + what);
        v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | bytes_[pos_ + static_cast<std::size_t>(i)];
        pos_ += 4;
        return true;
    }
    template <class T>
    bool value(T& v, const char* what) {
        std::uint32_t raw = 0;
        if (!u32(raw, what)) return false;
        v = std::bit_cast<T>(raw);
        return true;
    }
    /// A count, then that many values; the count is checked against the bytes left before allocating.
    template <class T>
    bool list(std::vector<T>& out, const char* what) {
        // Kept from before the count is read, so that the error names the byte of the count
        // itself.
        const std::size_t at = pos_;
        std::uint32_t n;
        if (!u32(n, what)) return false;
        // Dividing the bytes left, rather than multiplying n by 4, keeps a huge count from
        // overflowing. With 20 bytes left, 5 entries pass and 6 are refused.
        if (n > (bytes_.size() - pos_) / 4)
            return failAt(at, std::string(what) + " claims " + std::to_string(n) + " entries, more than the file holds");
        out.resize(n);
        // The results need no test, as the count check has already shown that all n values are
        // there.
        for (T& v : out) value(v, what);
        return true;
    }
    std::size_t pos() const { return pos_; }

private:
    bool fail(const std::string& why) { return failAt(pos_, why); }
    bool failAt(std::size_t at, const std::string& why) {
        why_ = why + " (byte " + std::to_string(at) + ")";
        return false;
    }

    std::span<const std::uint8_t> bytes_;
    std::string& why_;
    std::size_t pos_ = 0;
};

// to_chars without a precision gives the shortest text that reads back as the same float, and does
// not depend on the locale.
std::string text(float v) {
    char buf[32];
    return {buf, std::to_chars(buf, buf + sizeof buf, v).ptr};
}

std::string entry(const char* list, std::size_t i) { return std::string(list) + "[" + std::to_string(i) + "]"; }

}  // namespace

// Stars go first because totalStars may be replaced by their sum after clamping. With two levels
// holding 5 and -1 stars, they become 3 and 0; a totalStars of 9 is above the limit of 6 and
// becomes 3. Only indexes present in all three lists are visited.
std::vector<std::string> PlayerDataCodec::bringIntoRange(PlayerData& d) {
    std::vector<std::string> changes;
    const std::string starRange = " is outside 0.." + std::to_string(kMaxStars);
    long long sum = 0;
    const std::size_t n = std::min({d.levelStats.size(), d.minTimer.size(), d.secTimer.size()});
    for (std::size_t i = 0; i < n; ++i) {
        int& stars = d.levelStats[i];
        if (stars < 0 || stars > kMaxStars) {
            const int to = std::clamp(stars, 0, kMaxStars);
            changes.push_back(entry("levelStats", i) + " = " + std::to_string(stars) + starRange + "; taken as " + std::to_string(to));
            stars = to;
        }
        sum += stars;
        int& minutes = d.minTimer[i];
        float& seconds = d.secTimer[i];
        std::string wrong;
        if (minutes < 0 || minutes > kMaxMinutes)
            wrong = entry("minTimer", i) + " = " + std::to_string(minutes) + " is outside 0.." + std::to_string(kMaxMinutes);
        else if (!(seconds >= 0 && seconds < 60))  // written so that not-a-number fails too
            wrong = entry("secTimer", i) + " = " + text(seconds) + " is outside 0 to under 60";
        // Minutes and seconds form one time, so a fault in either clears both: 2 minutes with 75
        // seconds becomes 0 and 0, not 2 and 0.
        if (!wrong.empty()) {
            changes.push_back(wrong + "; the best time of entry " + std::to_string(i) + " is cleared");
            minutes = 0;
            seconds = 0;
        }
    }
    const long long most = static_cast<long long>(kMaxStars) * static_cast<long long>(n);
    if (d.totalStars < 0 || d.totalStars > most) {
        changes.push_back("totalStars = " + std::to_string(d.totalStars) + " is outside 0.." + std::to_string(most) +
                          "; taken as the sum of levelStats, " + std::to_string(sum));
        d.totalStars = static_cast<int>(sum);
    }
    // The pairs hold pointers into d, so the assignment at the end of the loop changes the record
    // itself.
    for (auto [name, volume] : {std::pair{"music", &d.music}, std::pair{"sfx", &d.sfx}}) {
        float& v = *volume;
        if (v >= 0 && v <= 1) continue;
        // Not-a-number fails both comparisons above and gets here. It needs its own case, as clamp
        // would hand it back unchanged.
        const float to = std::isnan(v) ? 1.0f : std::clamp(v, 0.0f, 1.0f);
        changes.push_back(std::string(name) + " = " + text(v) + " is outside 0..1; taken as " + text(to));
        v = to;
    }
    return changes;
}

// Works a byte at a time, lowest bit first, through a table built on the first call. The text
// "123456789" gives 0xCBF43926, and empty input gives 0.
std::uint32_t PlayerDataCodec::crc32(std::span<const std::uint8_t> bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) c = table[(c ^ b) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::vector<std::uint8_t> PlayerDataCodec::encode(const PlayerData& d) {
    std::vector<std::uint8_t> out;
    // Each level takes 4 bytes in each of three lists, so two levels make 36 + 24 = 60 bytes.
    out.reserve(kEmptySize + 12 * d.levelStats.size());
    for (std::uint8_t c : kTag) out.push_back(c);  // (insert trips a false gcc 12 overflow warning)
    put32(out, kVersion);
    put32(out, std::bit_cast<std::uint32_t>(d.totalStars));
    putList(out, d.levelStats);
    putList(out, d.minTimer);
    putList(out, d.secTimer);
    put32(out, std::bit_cast<std::uint32_t>(d.music));
    put32(out, std::bit_cast<std::uint32_t>(d.sfx));
    // The checksum is computed before put32 appends it, so it covers all the earlier bytes but not
    // itself.
    put32(out, crc32(out));
    return out;
}

// The order of the checks decides which message the player's log gets: a file of another version
// is reported as such only if its checksum holds. On success why is left untouched.
std::optional<PlayerData> PlayerDataCodec::decode(std::span<const std::uint8_t> bytes, std::string& why) {
    auto fail = [&why](std::size_t at, const std::string& what) -> std::optional<PlayerData> {
        why = what + " (byte " + std::to_string(at) + ")";
        return std::nullopt;
    };
    if (bytes.size() < kTag.size() || !std::equal(kTag.begin(), kTag.end(), bytes.begin()))
        return fail(0, "not a save file: it does not start with \"TLGD\"");
    if (bytes.size() < kEmptySize)
        return fail(bytes.size(), "the file is cut short at " + std::to_string(bytes.size()) + " bytes; a record takes at least " +
                                      std::to_string(kEmptySize));
    // Checked before anything is read out of it, so a damaged count cannot send the reader astray.
    const auto body = bytes.first(bytes.size() - 4);
    std::uint32_t stored = 0;
    // Runs from the last byte back to the first, as the lowest byte is stored first.
    for (std::size_t i = 4; i-- > 0;) stored = (stored << 8) | bytes[body.size() + i];
    if (crc32(body) != stored) return fail(body.size(), "the checksum does not match: the file is damaged or cut short");

    // The reader sees only the body, so no field can be read out of the checksum. It writes into
    // the same why, which is why its failures return nullopt with no further message.
    Reader r(body, why);
    std::uint32_t tag, version;
    if (!r.u32(tag, "the tag") || !r.u32(version, "the version")) return std::nullopt;
    if (version != kVersion)
        return fail(4, "format version " + std::to_string(version) + "; this game reads version " + std::to_string(kVersion));
    PlayerData d;
    if (!r.value(d.totalStars, "totalStars") || !r.list(d.levelStats, "levelStats") || !r.list(d.minTimer, "minTimer") ||
        !r.list(d.secTimer, "secTimer"))
        return std::nullopt;
    if (d.minTimer.size() != d.levelStats.size() || d.secTimer.size() != d.levelStats.size())
        return fail(r.pos(), "the lists differ in length (levelStats " + std::to_string(d.levelStats.size()) + ", minTimer " +
                                 std::to_string(d.minTimer.size()) + ", secTimer " + std::to_string(d.secTimer.size()) + ")");
    if (!r.value(d.music, "music") || !r.value(d.sfx, "sfx")) return std::nullopt;
    // Bytes left over mean that the layout was not the expected one, even though every field could
    // be read.
    if (r.pos() != body.size()) return fail(r.pos(), std::to_string(body.size() - r.pos()) + " bytes follow the record");
    return d;
}

}  // namespace tl
