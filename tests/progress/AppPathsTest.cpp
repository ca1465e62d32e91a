// The per-user data directory: the system's by default, the --data-dir one when given.
#include <stdlib.h>

#include "progress/ProgressFixture.h"

namespace tl::test {
namespace {

TEST(AppPaths, TheOverrideIsUsedAndMadeWhenMissing) {
    TempDir dir;
    // Neither "a" nor "a/b" exists in the fresh directory, so the parent has to be created too.
    const std::string nested = dir.file("a/b");
    AppPaths::setOverride(nested);
    EXPECT_EQ(AppPaths::dataDir(), nested + "/");
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    EXPECT_EQ(AppPaths::dataFile("playerInfo.gd"), nested + "/playerInfo.gd");
    // The override is set by a static call and outlives the test, so it is reset here; otherwise
    // later tests would still resolve their paths under this directory.
    AppPaths::setOverride("");
}

TEST(AppPaths, AnOverrideThatIsAFileGivesNoDirectoryAndSaysWhy) {
    TempDir dir;
    writeBytes(dir.file("plain"), {1});
    AppPaths::setOverride(dir.file("plain"));
    LogCapture log;
    EXPECT_EQ(AppPaths::dataFile("playerInfo.gd"), "");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(dir.file("plain")), std::string::npos) << log.lines[0];
    AppPaths::setOverride("");
}

TEST(AppPaths, WithoutAnOverrideItIsTheSystemsPerUserDirectory) {
    TempDir dir;
    const char* old = ::getenv("XDG_DATA_HOME");
    // setenv may invalidate the pointer getenv returned, so the value is copied first. Afterwards
    // old only tells whether the variable was set, which decides between restoring and unsetting
    // it.
    const std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", dir.path.c_str(), 1);
    EXPECT_EQ(AppPaths::dataDir(), dir.path + "/Tomblight/");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path + "/Tomblight"));
    if (old) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace tl::test
