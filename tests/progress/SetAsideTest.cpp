// A save file the reader refuses is never destroyed: a load takes the backup instead, and the next
// save moves the refused file aside, says where, and keeps the backup. Nothing at the save path
// blocks the game, whatever it is.
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>

#include "progress/ProgressFixture.h"
#include "progress/SaveFile.h"

namespace tl::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

/// Lets file modes count on this thread (and threads it starts) even for root, by lowering the
/// capabilities that override them while it lives; they stay permitted, so they come back.
class FileModesCount {
public:
    FileModesCount() {
        lowered_ = ::syscall(SYS_capget, &header_, saved_) == 0;
        if (!lowered_) return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        lowered_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~FileModesCount() {
        if (lowered_) ::syscall(SYS_capset, &header_, saved_);
    }
    FileModesCount(const FileModesCount&) = delete;
    FileModesCount& operator=(const FileModesCount&) = delete;
    bool counts() const { return lowered_ || ::geteuid() != 0; }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool lowered_ = false;
};

/// Runs f; if it is still running after a few seconds it hangs (on a FIFO, say), and a hang cannot
/// be undone from here: say so and end the test program.
void withoutHanging(const std::string& what, const std::function<void()>& f) {
    auto done = std::async(std::launch::async, f);
    if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return done.get();
    std::fprintf(stderr, "%s hangs\n", what.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

/// What is at a path, as far as these tests tell things apart: its kind, mode and bytes or target.
std::string snapshot(const std::string& path) {
    const fs::file_status st = fs::symlink_status(path);
    const auto mode = std::to_string(static_cast<int>(st.permissions()));
    switch (st.type()) {
        case fs::file_type::regular: {
            const Bytes b = readBytes(path);
            return "file " + mode + " " + std::string(b.begin(), b.end());
        }
        case fs::file_type::symlink: return "link to " + fs::read_symlink(path).string();
        case fs::file_type::fifo: return "fifo " + mode;
        case fs::file_type::directory: return "directory " + mode;
        default: return "other";
    }
}

bool logged(const std::vector<std::string>& lines, const std::string& a, const std::string& b = "") {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(a) != std::string::npos && l.find(b) != std::string::npos; });
}

class SetAside : public ProgressTest {
protected:
    DataManager& dm = makeGameData(3);
    std::string backupPath() const { return savePath() + ".bak"; }
    /// The files set aside so far, oldest name first.
    std::vector<std::string> setAsides() const {
        std::vector<std::string> found;
        for (const auto& e : fs::directory_iterator(dir.path))
            if (e.path().filename().string().find(".unreadable-") != std::string::npos) found.push_back(e.path().string());
        std::sort(found.begin(), found.end());
        return found;
    }
    void clearDir() const {
        for (const auto& e : fs::directory_iterator(dir.path)) fs::remove_all(e.path());
    }
    /// A good record's bytes with one bit flipped.
    static Bytes damaged(const PlayerData& d) {
        Bytes b = PlayerDataCodec::encode(d);
        b[14] ^= 0x04;
        return b;
    }
};

TEST_F(SetAside, EveryRefusedKindOfFileLoadsTheBackupAndIsSetAsideByTheNextSave) {
    struct Kind {
        const char* name;
        std::function<void(const std::string& path, const std::string& dir)> make;
        const char* reason;
    };
    const PlayerData good = sampleRecord(3, 8);
    const std::vector<Kind> kinds = {
        {"no read permission", [&](auto& p, auto&) { writeBytes(p, PlayerDataCodec::encode(good)); ::chmod(p.c_str(), 0); },
         "Permission denied"},
        {"a flipped bit", [&](auto& p, auto&) { writeBytes(p, damaged(good)); }, "checksum"},
        {"cut short",
         [&](auto& p, auto&) {
             Bytes b = PlayerDataCodec::encode(good);
             b.resize(20);
             writeBytes(p, b);
         },
         "cut short"},
        {"over the size limit", [](auto& p, auto&) { writeBytes(p, Bytes(PlayerDataCodec::kMaxSize + 1, 'T')); }, "bytes, more than"},
        {"a link to a device", [](auto& p, auto&) { fs::create_symlink("/dev/zero", p); }, "a character device"},
        {"a link to nothing", [](auto& p, auto& d) { fs::create_symlink(d + "/gone", p); }, "a link to nothing"},
        {"a FIFO", [](auto& p, auto&) { ::mkfifo(p.c_str(), 0644); }, "a FIFO"},
        {"a directory", [](auto& p, auto&) { fs::create_directory(p); }, "a directory"},
    };
    // As a player would run the game: file modes count.
    auto asPlayer = [](const std::string& what, const std::function<void()>& f) {
        FileModesCount modes;
        withoutHanging(what, f);
    };
    const PlayerData backup = sampleRecord(3, 5), progress = sampleRecord(3, 2);
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        clearDir();
        setLevels(dm, progress);
        writeBytes(backupPath(), PlayerDataCodec::encode(backup));
        kind.make(savePath(), dir.path);
        const std::string before = snapshot(savePath());
        if (!FileModesCount().counts() && std::string(kind.name) == "no read permission") {
            std::fprintf(stderr, "skipped \"%s\": file modes cannot be made to count for root here\n", kind.name);
            continue;
        }
        LogCapture log;
        asPlayer(std::string("loading ") + kind.name, [&] { dm.Load(); });
        EXPECT_EQ(levelsOf(dm).minTimer, backup.minTimer);
        EXPECT_EQ(dm.totalStars, backup.totalStars);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_TRUE(logged(log.lines, savePath(), kind.reason)) << log.lines[0];
        EXPECT_TRUE(logged(log.lines, "loaded the backup \"" + backupPath() + "\"")) << log.lines[0];

        setLevels(dm, progress);
        dm.totalStars = progress.totalStars;
        log.lines.clear();
        asPlayer(std::string("saving over ") + kind.name, [&] { dm.Save(); });
        EXPECT_EQ(fileRecord().minTimer, progress.minTimer);
        EXPECT_EQ(readBytes(backupPath()), PlayerDataCodec::encode(backup));  // the good backup stays
        const auto moved = setAsides();
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(snapshot(moved[0]), before);
        EXPECT_TRUE(logged(log.lines, "set aside as \"" + moved[0] + "\"", kind.reason)) << ::testing::PrintToString(log.lines);
    }
}

TEST_F(SetAside, EachSaveKeepsTheOneItReplacesAsTheBackup) {
    setLevels(dm, sampleRecord(3, 1));
    dm.Save();
    EXPECT_FALSE(fs::exists(backupPath()));  // nothing to keep yet
    const Bytes first = readBytes(savePath());
    setLevels(dm, sampleRecord(3, 2));
    dm.Save();
    EXPECT_EQ(readBytes(backupPath()), first);
    EXPECT_EQ(fileRecord().minTimer, sampleRecord(3, 2).minTimer);
    EXPECT_TRUE(setAsides().empty());
    EXPECT_FALSE(fs::exists(backupPath() + ".tmp"));
}

TEST_F(SetAside, WithoutASaveFileTheBackupIsLoadedAndNoCloudCopyAsked) {
    writeBytes(backupPath(), PlayerDataCodec::encode(sampleRecord(3, 6)));
    LogCapture log;
    dm.Load();
    EXPECT_EQ(levelsOf(dm).minTimer, sampleRecord(3, 6).minTimer);
    EXPECT_EQ(cloud(dm)->requests, std::vector<bool>{});
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(logged(log.lines, "no save file \"" + savePath() + "\"", "loaded the backup")) << log.lines[0];
}

TEST_F(SetAside, WhenBothAreRefusedTheProgressIsKeptAndEachIsNamed) {
    const PlayerData live = sampleRecord(3, 3);
    setLevels(dm, live);
    writeBytes(savePath(), damaged(sampleRecord(3, 1)));
    writeBytes(backupPath(), damaged(sampleRecord(3, 2)));
    LogCapture log;
    dm.Load();
    EXPECT_EQ(levelsOf(dm).minTimer, live.minTimer);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_TRUE(logged(log.lines, "save file \"" + savePath() + "\"", "the progress in memory is kept"));
    EXPECT_TRUE(logged(log.lines, "backup \"" + backupPath() + "\"", "checksum"));
}

TEST_F(SetAside, ARefusedBackupIsSetAsideBeforeAGoodSaveReplacesIt) {
    dm.Save();
    const Bytes good = readBytes(savePath());
    const Bytes bad = damaged(sampleRecord(3, 4));
    writeBytes(backupPath(), bad);
    LogCapture log;
    dm.Save();
    EXPECT_EQ(readBytes(backupPath()), good);
    const auto moved = setAsides();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].rfind(backupPath() + ".unreadable-", 0), 0u) << moved[0];
    EXPECT_EQ(readBytes(moved[0]), bad);
    EXPECT_TRUE(logged(log.lines, moved[0]));
}

TEST_F(SetAside, SetAsideFilesNeverReplaceOneAnother) {
    std::vector<Bytes> bad;
    for (int i = 0; i < 3; ++i) {
        bad.push_back(damaged(sampleRecord(3, 10 + i)));
        writeBytes(savePath(), bad.back());
        dm.Save();
    }
    const auto moved = setAsides();  // made within a second or two: the later ones get -2, -3
    ASSERT_EQ(moved.size(), 3u);
    std::vector<Bytes> kept;
    for (const auto& m : moved) kept.push_back(readBytes(m));
    EXPECT_TRUE(std::is_permutation(kept.begin(), kept.end(), bad.begin(), bad.end()));
}

TEST(SaveFileSetAside, AFileThatCannotBeSetAsideIsNotReplaced) {
    // A name so long that the set-aside name cannot be made, while the file beside still can.
    TempDir dir;
    SaveFile file(dir.file(std::string(240, 'p')));
    const Bytes bad = {'T', 'L', 'G', 'D', 9};
    writeBytes(file.path(), bad);
    std::string error;
    LogCapture log;
    EXPECT_FALSE(file.write(sampleRecord(2), error));
    EXPECT_EQ(readBytes(file.path()), bad);
    EXPECT_NE(error.find("not replaced"), std::string::npos) << error;
    EXPECT_NE(error.find("File name too long"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(file.pendingPath()));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(SetAside, NothingLeftAtThePendingNameBlocksASave) {
    ::mkfifo(dir.file("playerInfo.gd.tmp").c_str(), 0644);  // left by someone, not by a cut-off save
    withoutHanging("saving past a FIFO", [&] { dm.Save(); });
    EXPECT_EQ(fileRecord().levelStats.size(), 3u);
    EXPECT_FALSE(fs::exists(dir.file("playerInfo.gd.tmp")));
}

}  // namespace
}  // namespace tl::test
