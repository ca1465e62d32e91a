#pragma once
// Configuration the game reads at run time: identifiers issued by outside services and web
// addresses. The shipped values are in assets/config/*.json; a file of the same name in the
// per-user data directory's "config" folder overrides them key by key.
#include <map>
#include <string>
#include <string_view>

namespace tl {

class GameConfig {
public:
    /// The folder that holds the game's assets ("assets" beside the working directory by default).
    static void setAssetsDir(std::string dir);
    static const std::string& assetsDir();

    /// The string at "file.key" (e.g. "services.advertisingGameId"), or fallback when unset.
    /// Unreadable files are logged once, naming the file, and read as empty.
    static std::string get(std::string_view fileAndKey, std::string_view fallback = {});
    /// Forgets what was read, so the next get reads the files again (tests, --data-dir changes).
    static void reload();
};

}  // namespace tl
