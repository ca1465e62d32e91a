// The save file: its byte layout, round trips, and that damaged files are refused whole, change
// nothing and stay where they are.
#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <limits>

#include "LargestAllocation.h"
#include "progress/ProgressFixture.h"
#include "progress/SaveFile.h"

namespace tl::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Overwrites four bytes in place, lowest byte first, so 2 becomes 02 00 00 00. The caller must
// keep at + 4 within the buffer; nothing here grows it.
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}
/// Writes a fresh checksum, so that only the structural checks stand between the bytes and the game.
void reseal(Bytes& b) { put32(b, b.size() - 4, PlayerDataCodec::crc32(std::span(b).first(b.size() - 4))); }

TEST(PlayerDataCodec, ChecksumIsTheStandardCrc32) {
    const std::string check = "123456789";
    // 0xCBF43926 is the well-known check value of CRC-32 for the digits 1 to 9.
    EXPECT_EQ(PlayerDataCodec::crc32({reinterpret_cast<const std::uint8_t*>(check.data()), check.size()}), 0xCBF43926u);
}

TEST(PlayerDataCodec, LayoutIsLittleEndianFieldsInOrder) {
    PlayerData d{4, {3}, {-2}, {25.5f}, 1.0f, 0.5f};
    Bytes b = PlayerDataCodec::encode(d);
    // Each list is a 32-bit count followed by its 4-byte entries. The tag, version and total take
    // 12 bytes, so the levelStats count sits at offset 12, the place later tests patch. The minute
    // -2 is stored as two's complement, FE FF FF FF, and 25.5f as its IEEE bits, 0x41CC0000.
    Bytes expected = {'T', 'L', 'G', 'D', 1, 0, 0, 0,  // tag, version
                      4, 0, 0, 0,                      // totalStars
                      1, 0, 0, 0, 3, 0, 0, 0,          // levelStats
                      1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF,  // minTimer
                      1, 0, 0, 0, 0, 0, 0xCC, 0x41,    // secTimer, 25.5f
                      0, 0, 0x80, 0x3F,                // music, 1.0f
                      0, 0, 0, 0x3F,                   // sfx, 0.5f
                      0, 0, 0, 0};
    // Fills the four zero bytes at the end with the checksum of all bytes before them.
    reseal(expected);
    EXPECT_EQ(b, expected);
    // An empty record takes 36 bytes: nine 4-byte fields, counting the three list counts and the
    // checksum. One entry adds 4 bytes to each of the three lists, hence 12.
    EXPECT_EQ(b.size(), PlayerDataCodec::kEmptySize + 12);
}

TEST(PlayerDataCodec, RoundTrips) {
    // The last record holds a negative total, negative stars and a volume of 3.5. The codec must
    // carry them unchanged: ranges are applied by Load, not by decode.
    std::vector<PlayerData> records = {PlayerData{}, sampleRecord(1), sampleRecord(14, 3), sampleRecord(200, 8),
                                       PlayerData{-5, {-1, 0}, {-7, 1 << 30}, {-0.0f, 59.999f}, 1e-4f, 3.5f}};
    for (const PlayerData& d : records) {
        std::string why;
        auto back = PlayerDataCodec::decode(PlayerDataCodec::encode(d), why);
        ASSERT_TRUE(back) << why;
        EXPECT_EQ(*back, d);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back->music), std::bit_cast<std::uint32_t>(d.music));
    }
}

TEST(PlayerDataCodec, RefusesWhatIsNotAWholeRecord) {
    struct Case {
        const char* name;
        void (*damage)(Bytes&);
        const char* reason;
    };
    // The first three cases leave the old checksum in place. The others reseal, or the checksum
    // would refuse them before the check under test is reached. With the levelStats count cut from
    // 2 to 1, the second star value, 2, is read as the minTimer count, so the lists come out with
    // lengths 1 and 2. The four extra bytes go in before the checksum, which therefore covers
    // them.
    const std::vector<Case> cases = {
        {"another file", [](Bytes& b) { b[0] = 'X'; }, "does not start with"},
        {"too short", [](Bytes& b) { b.resize(20); }, "cut short"},
        {"bit rot", [](Bytes& b) { b[13] ^= 0x10; }, "checksum"},
        {"later version", [](Bytes& b) { b[4] = 2; reseal(b); }, "format version 2"},
        {"two billion stars", [](Bytes& b) { put32(b, 12, 2'000'000'000u); reseal(b); }, "claims 2000000000 entries"},
        {"lists of unequal length", [](Bytes& b) { put32(b, 12, 1); reseal(b); }, "differ in length"},
        {"bytes after the record", [](Bytes& b) { b.insert(b.end() - 4, {0, 0, 0, 0}); reseal(b); }, "4 bytes follow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh record for each case, so that one case's damage does not carry into the next.
        Bytes b = PlayerDataCodec::encode(sampleRecord(2));
        c.damage(b);
        std::string why;
        EXPECT_FALSE(PlayerDataCodec::decode(b, why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        // Every refusal must also tell the byte offset at which decoding gave up.
        EXPECT_NE(why.find("(byte "), std::string::npos) << why;
    }
}

class DamagedSaveFile : public ProgressTest {
protected:
    /// Loads the damaged bytes; the game data and the file must come out as they went in.
    void expectRefused(const Bytes& damaged, const std::string& what) {
        SCOPED_TRACE(what);
        writeBytes(savePath(), damaged);
        // Copies of the state before the load. Callers fill the game with values other than those
        // in the file, so that anything taken from a refused file shows up as a difference.
        const PlayerData held = dm->playerData, levels = levelsOf(*dm);
        const int total = dm->totalStars;
        const float music = dm->music;
        // Drops the calls recorded earlier, so that the list checked below holds only what Load
        // caused.
        events.clear();
        LogCapture log;
        {
            // The watch covers Load alone. The expectations below allocate too, among other things
            // to read the file back, and must not count.
            LargestAllocation watch;
            dm->Load();
            largestDuringLoad = watch.bytes();
        }
        EXPECT_EQ(dm->playerData, held);
        EXPECT_EQ(levelsOf(*dm), levels);
        EXPECT_EQ(dm->totalStars, total);
        EXPECT_EQ(dm->music, music);
        EXPECT_TRUE(events.empty());  // no slider, mixer or cloud call
        EXPECT_EQ(readBytes(savePath()), damaged);
        // One line per refusal, and it has to name the file.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(savePath()), std::string::npos) << log.lines[0];
    }
    // Member initializers run after the ProgressTest constructor, so the types are registered and
    // the ports wired by the time the game data is made.
    DataManager* dm = &makeGameData(14);
    std::size_t largestDuringLoad = 0;
};

TEST_F(DamagedSaveFile, EveryShorterFileIsRefused) {
    setLevels(*dm, sampleRecord(14, 2));
    dm->totalStars = 5;
    dm->playerData = sampleRecord(14, 3);
    const Bytes whole = PlayerDataCodec::encode(sampleRecord(14, 9));
    // The whole file is 36 + 14 * 12 = 204 bytes, so this tries every length from 0, an empty
    // file, to 203.
    for (std::size_t n = 0; n < whole.size(); ++n) expectRefused(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)), std::to_string(n) + " bytes");
}

TEST_F(DamagedSaveFile, EveryFlippedByteIsRefused) {
    setLevels(*dm, sampleRecord(14, 2));
    const Bytes whole = PlayerDataCodec::encode(sampleRecord(14, 9));
    for (std::size_t i = 0; i < whole.size(); ++i) {
        Bytes b = whole;
        // Inverts all eight bits of one byte. CRC-32 detects every error confined to 32
        // neighbouring bits, so no position can pass by chance, whether the byte lies in the
        // record or in the checksum itself.
        b[i] ^= 0xFF;
        expectRefused(b, "byte " + std::to_string(i));
    }
}

TEST_F(DamagedSaveFile, AbsurdSizesAllocateNoMoreThanTheFileHolds) {
    Bytes claims = PlayerDataCodec::encode(PlayerData{});
    put32(claims, 12, 2'000'000'000u);  // levelStats: two billion entries, in a 36-byte file
    // With a valid checksum, only the check of the count against the bytes present can refuse this
    // file. Reserving space for two billion 4-byte entries first would ask for about 8 GB; the
    // limit of 4096 bytes leaves room for paths and messages.
    reseal(claims);
    expectRefused(claims, "a count of two billion");
    EXPECT_LT(largestDuringLoad, 4096u);
    // A file of 2 GiB (sparse, so cheap to make) is refused before it is read.
    std::filesystem::remove(savePath());
    int fd = ::open(savePath().c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    // ftruncate extends the file without writing data, to 2^31 = 2147483648 bytes. The shift is
    // done in off_t because 2^31 does not fit in a 32-bit int.
    ASSERT_EQ(::ftruncate(fd, off_t{1} << 31), 0);
    ::close(fd);
    LargestAllocation watch;
    LogCapture log;
    dm->Load();
    EXPECT_LT(watch.bytes(), 4096u);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(std::filesystem::file_size(savePath()), std::uintmax_t{1} << 31);
    ASSERT_EQ(log.lines.size(), 1u);
    // The size is compared with a limit of 1048576 bytes, 1 MiB, and the message gives both
    // numbers.
    EXPECT_NE(log.lines[0].find("2147483648 bytes, more than the 1048576"), std::string::npos) << log.lines[0];
}

TEST_F(DamagedSaveFile, ADirectoryInThePlaceOfTheFileIsUnreadableNotMissing) {
    // The path exists but cannot be read as a file, so Load must report it in the log and leave
    // the game data alone.
    std::filesystem::create_directory(savePath());
    dm->totalStars = 4;
    LogCapture log;
    dm->Load();
    EXPECT_EQ(dm->totalStars, 4);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(DamagedSaveFile, ValuesOutOfRangeAreBroughtIntoRangeAndSaidSo) {
    // `damage` edits the record before it is encoded, so the file has a valid checksum and only
    // the ranges are at stake. Unlike the refusals above, such a file is loaded, with the bad
    // values replaced.
    struct Case {
        const char* name;
        void (*damage)(PlayerData&);
        void (*taken)(PlayerData&);  // what the loaded record holds instead
        const char* logged;          // nullptr: nothing is logged
    };
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    // A bad minute or second clears both halves of that entry's time, since half a time means
    // nothing. The minute limit 10079 is 7 * 24 * 60 - 1. The total may be up to 3 per entry, 9
    // here, and need not equal the sum: with levelStats[1] = -2 taken as 0 the stars sum to 4, yet
    // the total stays 6. Only a total outside 0..9 is replaced by the sum.
    const std::vector<Case> cases = {
        {"music not a number", [](PlayerData& d) { d.music = nan; }, [](PlayerData& d) { d.music = 1; }, "music = nan is outside 0..1; taken as 1"},
        {"negative sfx", [](PlayerData& d) { d.sfx = -0.5f; }, [](PlayerData& d) { d.sfx = 0; }, "sfx = -0.5 is outside 0..1; taken as 0"},
        {"music past full", [](PlayerData& d) { d.music = 4; }, [](PlayerData& d) { d.music = 1; }, "music = 4"},
        {"negative stars", [](PlayerData& d) { d.levelStats[1] = -2; }, [](PlayerData& d) { d.levelStats[1] = 0; },
         "levelStats[1] = -2 is outside 0..3; taken as 0"},
        {"two billion stars", [](PlayerData& d) { d.levelStats[0] = 2'000'000'000; }, [](PlayerData& d) { d.levelStats[0] = 3; },
         "levelStats[0] = 2000000000"},
        {"negative minutes", [](PlayerData& d) { d.minTimer[2] = -1; }, [](PlayerData& d) { d.minTimer[2] = 0, d.secTimer[2] = 0; },
         "minTimer[2] = -1 is outside 0..10079; the best time of entry 2 is cleared"},
        {"a week of minutes", [](PlayerData& d) { d.minTimer[0] = 10080; }, [](PlayerData& d) { d.minTimer[0] = 0, d.secTimer[0] = 0; },
         "minTimer[0] = 10080"},
        {"a whole minute of seconds", [](PlayerData& d) { d.secTimer[1] = 60; }, [](PlayerData& d) { d.minTimer[1] = 0, d.secTimer[1] = 0; },
         "secTimer[1] = 60 is outside 0 to under 60"},
        {"seconds not a number", [](PlayerData& d) { d.secTimer[1] = nan; }, [](PlayerData& d) { d.minTimer[1] = 0, d.secTimer[1] = 0; },
         "secTimer[1] = nan"},
        {"negative total", [](PlayerData& d) { d.totalStars = -1; }, [](PlayerData& d) { d.totalStars = 6; },
         "totalStars = -1 is outside 0..9; taken as the sum of levelStats, 6"},
        {"more stars in all than there are", [](PlayerData& d) { d.totalStars = 10; }, [](PlayerData& d) { d.totalStars = 6; },
         "totalStars = 10"},
        {"every edge of every range",
         [](PlayerData& d) { d = PlayerData{9, {0, 3, 3}, {10079, 0, 0}, {59.5f, 0, -0.0f}, 0, 1}; }, [](PlayerData&) {}, nullptr},
    };
    const PlayerData base = sampleRecord(3, 1);  // stars 1, 2, 3, total 6
    ASSERT_EQ(base.totalStars, 6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerData stored = base, expected = base;
        c.damage(stored);
        // Damaged like the stored record and then corrected, so only fields that `taken` names may
        // differ from the file. A NaN left in would fail the comparison, as NaN equals nothing.
        c.damage(expected);
        c.taken(expected);
        writeRecord(stored);
        LogCapture log;
        dm->Load();
        EXPECT_EQ(dm->playerData, expected);
        // The game has 14 levels and the record 3, so the lists are cut to 3 before comparing.
        // levelsOf fills the lists only; the total and volumes are copied from the game data.
        PlayerData live = levelsOf(*dm);  // the first three levels, and the game data's own fields
        live.levelStats.resize(3);
        live.minTimer.resize(3);
        live.secTimer.resize(3);
        live.totalStars = dm->totalStars;
        live.music = dm->music;
        live.sfx = dm->sfx;
        EXPECT_EQ(live, expected);
        // The mixer must get the corrected volume, not the one in the file.
        EXPECT_EQ(mixer["Music"], DataManager::mixerDecibels(expected.music));
        if (!c.logged) {
            EXPECT_TRUE(log.lines.empty()) << log.lines[0];
            continue;
        }
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(c.logged), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find(savePath()), std::string::npos) << log.lines[0];
    }
}

TEST(SaveFile, WriteReplacesTheWholeFileAndLeavesNothingBeside) {
    TempDir dir;
    SaveFile file(dir.file("playerInfo.gd"));
    std::string error;
    ASSERT_TRUE(file.write(sampleRecord(30, 1), error)) << error;
    // The first file takes 36 + 30 * 12 = 396 bytes and this one 60, so writing over the old bytes
    // without shortening the file would show in the size below.
    ASSERT_TRUE(file.write(sampleRecord(2, 5), error)) << error;  // shorter: no tail of the old one stays
    auto r = file.read();
    ASSERT_EQ(r.status, SaveFile::Status::Loaded) << r.error;
    EXPECT_EQ(r.data, sampleRecord(2, 5));
    EXPECT_EQ(std::filesystem::file_size(file.path()), PlayerDataCodec::kEmptySize + 24);
    // Nothing may remain at the pending path once a write has succeeded.
    EXPECT_FALSE(std::filesystem::exists(file.pendingPath()));
    // A path with no file has its own status, apart from a file that cannot be used.
    EXPECT_EQ(SaveFile(dir.file("other")).read().status, SaveFile::Status::Missing);
}

}  // namespace
}  // namespace tl::test
