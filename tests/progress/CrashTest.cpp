// A process killed in the middle of a save leaves a save file that loads to the progress of the
// last save that finished or of the one it was making, never a torn or empty file.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "progress/ProgressFixture.h"
#include "progress/SaveFile.h"

namespace tl::test {
namespace {

constexpr std::size_t kLevels = 14;

/// The progress of save number g, each value in its range: every field follows from g (the best
/// times' minutes are g), so a mix of two saves shows.
void setProgress(DataManager& dm, int g) {
    dm.totalStars = 0;
    dm.music = static_cast<float>(g % 97) / 97.0f;
    dm.sfx = static_cast<float>(g % 89) / 89.0f;
    for (std::size_t i = 0; i < dm.levels.size(); ++i) {
        *dm.levels[i] = ScriptableLevels{(g + static_cast<int>(i)) % 4, g, static_cast<float>((g * 7 + static_cast<int>(i)) % 60)};
        dm.totalStars += dm.levels[i]->levelStats;
    }
}

/// Saves progress g, g + 1, ... forever, writing one byte to the pipe after each finished save.
[[noreturn]] void saveForever(const std::string& dataDir, int g, int done) {
    AppPaths::setOverride(dataDir);
    World world;
    GameObject& o = world.createObject("GameData");
    auto& dm = o.addComponent<DataManager>();
    for (std::size_t i = 0; i < kLevels; ++i) dm.levels.push_back(std::make_shared<ScriptableLevels>());
    for (;; ++g) {
        setProgress(dm, g);
        dm.Save();
        const char byte = 1;
        if (::write(done, &byte, 1) != 1) ::_exit(1);
    }
}

/// Burns a little time without sleeping, to move the kill around inside a save.
void spin(int rounds) {
    volatile int count = 0;
    while (count < rounds) count = count + 1;
}

class KilledSave : public ProgressTest {};

TEST_F(KilledSave, LeavesTheOldOrTheNewProgress) {
    DataManager& dm = makeGameData(kLevels, false);
    setProgress(dm, 0);
    dm.Save();
    std::mt19937 random(20240607);
    int generation = 0;  // the newest progress known to be whole on disk
    for (int round = 0; round < 200; ++round) {
        ASSERT_LT(generation + 1000, PlayerDataCodec::kMaxMinutes) << "the generations outgrew the minutes they are kept in";
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            saveForever(dir.path, generation + 1, fds[1]);
        }
        ::close(fds[1]);
        // Let it finish a few saves, then kill it somewhere inside the next ones.
        const int finished = std::uniform_int_distribution<int>(0, 2)(random);
        for (int i = 0; i < finished; ++i) {
            char byte;
            ASSERT_EQ(::read(fds[0], &byte, 1), 1);
        }
        spin(std::uniform_int_distribution<int>(0, 200000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(fds[0]);

        SaveFile::ReadResult file = SaveFile(savePath()).read();
        ASSERT_EQ(file.status, SaveFile::Status::Loaded) << "round " << round << ": " << file.error;
        const int g = file.data.minTimer[0];
        ASSERT_GE(g, generation + finished) << "round " << round << ": a finished save was lost";
        setProgress(dm, g);
        dm.Save();  // the progress g as a save makes it, to compare whole records
        ASSERT_EQ(SaveFile(savePath()).read().data, file.data) << "round " << round << ": a mix of two saves";
        generation = g;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("playerInfo.gd.tmp")));
}

}  // namespace
}  // namespace tl::test
