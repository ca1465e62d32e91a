// Linked into every test program: the per-user data directory (XDG_DATA_HOME, where the save
// file and the player's configuration live) and cache (XDG_CACHE_HOME, rendered sounds and
// navigation meshes) are a fresh folder of the program's own, so no test reads or writes the
// real ones, and suites running side by side share none. The player's cloud settings for one
// run (TOMBLIGHT_CLOUD_*) are dropped too: no test may reach their server.
#include <stdlib.h>

#include "TempDir.h"

namespace {

struct FreshUserData {
    tl::test::TempDir dir{"user-data"};
    FreshUserData() {
        ::setenv("XDG_DATA_HOME", dir.path.c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (dir.path + "/cache").c_str(), 1);
        for (const char* v : {"TOMBLIGHT_CLOUD_URL", "TOMBLIGHT_CLOUD_USER", "TOMBLIGHT_CLOUD_PASSWORD"}) ::unsetenv(v);
    }
};

const FreshUserData freshUserData;

}  // namespace
