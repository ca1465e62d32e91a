// Saved games in a local folder: atomic writes, a folder that cannot be used, a file replaced
// behind the game's back.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "ServicesFixture.h"
#include "platform/services/ThreadedBackend.h"

namespace tl::test {
namespace {

class LocalFolderTest : public ::testing::Test {
protected:
    DataDirScope data;
    TempDir dir;
    std::string folder = dir.file("Sync/Tomblight");

    std::vector<std::string> filesIn(const std::string& path) const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(LocalFolderTest, ACommitReplacesTheFileWholeAndLeavesNothingElse) {
    Device d(makeLocalFolderBackend(folder));
    ASSERT_TRUE(d.signIn());
    ASSERT_EQ(d.store("SaveGame", "4|1|1|", playedFor(3)), RequestStatus::Success);
    EXPECT_EQ(readText(folder + "/SaveGame"), "4|1|1|");
    EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"SaveGame", "SaveGame.meta.json"}))
        << "no temporary file is left behind";
    auto [status, game] = d.open("SaveGame");
    EXPECT_EQ(game.playedTime, std::chrono::minutes(3));
    EXPECT_EQ(d.read(game).second, "4|1|1|");
}

// File work waits on no network: every request completes at the first frame after it, in every
// run, so a recorded play replays frame for frame.
TEST_F(LocalFolderTest, EveryRequestCompletesAtTheFirstFrameAfterIt) {
    Device d(makeLocalFolderBackend(folder));
    for (int run = 0; run < 20; ++run) {
        ASSERT_TRUE(d.signIn());
        EXPECT_EQ(d.framesWaited, 1);
        ASSERT_EQ(d.store("SaveGame", "save " + std::to_string(run)), RequestStatus::Success);
        auto [status, game] = d.open("SaveGame");
        EXPECT_EQ(d.framesWaited, 1);
        EXPECT_EQ(d.read(game).second, "save " + std::to_string(run));
        EXPECT_EQ(d.framesWaited, 1);
    }
}

// The file size limit makes the write fail halfway, as a full disk would.
TEST_F(LocalFolderTest, AWriteThatFailsHalfwayLeavesTheOldSavedGameWhole) {
    Device d(makeLocalFolderBackend(folder));
    ASSERT_TRUE(d.signIn());
    ASSERT_EQ(d.store("SaveGame", "old save"), RequestStatus::Success);
    auto [status, game] = d.open("SaveGame");
    ASSERT_EQ(status, RequestStatus::Success);

    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    auto oldSignal = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 16;
    ::setrlimit(RLIMIT_FSIZE, &small);
    LogCapture log;
    const RequestStatus failed = d.commit(game, std::string(200, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldSignal);

    EXPECT_EQ(failed, RequestStatus::InternalError);
    EXPECT_EQ(readText(folder + "/SaveGame"), "old save");
    EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"SaveGame"}));
    ASSERT_EQ(log.lines.size(), 1u) << log.all();
    EXPECT_NE(log.lines[0].find("cannot write \"" + folder + "/SaveGame.tmp\""), std::string::npos) << log.lines[0];
}

TEST_F(LocalFolderTest, AFolderThatCannotBeUsedFailsSignIn) {
    writeText(dir.file("plain"), "a file, not a folder");
    for (const std::string& path : {dir.file("plain"), dir.file("plain/below")}) {
        SCOPED_TRACE(path);
        Device d(makeLocalFolderBackend(path));
        LogCapture log;
        EXPECT_FALSE(d.signIn());
        ASSERT_EQ(log.lines.size(), 1u) << log.all();
        EXPECT_NE(log.lines[0].find("the saved-games folder " + path + "/ cannot be used"), std::string::npos)
            << log.lines[0];
    }
}

// The player's sync tool may bring another machine's copy in between: that is a conflict too.
TEST_F(LocalFolderTest, AFileReplacedSinceTheOpenIsNotOverwritten) {
    Device d(makeLocalFolderBackend(folder));
    ASSERT_TRUE(d.signIn());
    ASSERT_EQ(d.store("SaveGame", "mine"), RequestStatus::Success);
    auto [status, game] = d.open("SaveGame");
    writeText(folder + "/SaveGame.synced", "synced in");
    std::filesystem::rename(folder + "/SaveGame.synced", folder + "/SaveGame");
    EXPECT_EQ(d.commit(game, "over it"), RequestStatus::Conflict);
    EXPECT_EQ(readText(folder + "/SaveGame"), "synced in");
}

// Opening a FIFO waits for a writer: the worker would hang there and every later request with it.
TEST_F(LocalFolderTest, AFifoWhereTheSavedGameShouldBeFailsTheOpenWithoutBlocking) {
    Device d(makeLocalFolderBackend(folder));
    ASSERT_TRUE(d.signIn());
    ASSERT_EQ(::mkfifo((folder + "/SaveGame").c_str(), 0644), 0);
    LogCapture log;
    EXPECT_EQ(d.open("SaveGame").first, RequestStatus::InternalError);
    ASSERT_EQ(log.lines.size(), 1u) << log.all();
    EXPECT_NE(log.lines[0].find(folder + "/SaveGame\" is a FIFO, not a regular file"), std::string::npos) << log.lines[0];
    EXPECT_EQ(d.store("Other", "still works"), RequestStatus::Success);
}

TEST_F(LocalFolderTest, WithNoServerConfiguredTheSavedGamesGoToTheDataDirectory) {
    Device d(nullptr);
    ASSERT_TRUE(d.signIn());
    ASSERT_EQ(d.store("SaveGame", "here"), RequestStatus::Success);
    EXPECT_EQ(readText(data.dir.file("saved-games/SaveGame")), "here");
}

}  // namespace
}  // namespace tl::test
