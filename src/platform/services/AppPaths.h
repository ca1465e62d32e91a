#pragma once
// Where the game keeps its per-user files: the system's per-user application data directory
// (SDL's preference path), or the directory given with --data-dir; and the per-user cache
// folder beside it. Main thread only.
#include <string>
#include <string_view>

namespace tl {

class AppPaths {
public:
    /// Uses dir instead of the system's directory from now on (the --data-dir flag); empty restores it.
    static void setOverride(std::string dir);
    /// The per-user data directory, ending in '/', created if missing; empty (after logging why) if there is none.
    static std::string dataDir();
    /// dataDir() followed by name; empty when there is no data directory.
    static std::string dataFile(std::string_view name);
    /// The per-user folder for what can be made again (rendered sounds), ending in '/', not
    /// created here: "cache/" in the --data-dir directory when one is given, else
    /// $XDG_CACHE_HOME/Tomblight/ or ~/.cache/Tomblight/, else "cache/" in the data directory.
    static std::string cacheDir();
};

}  // namespace tl
