#pragma once
// Where the player's saved games go, from the per-user file config/cloud.json in the data
// directory and, for one run, the TOMBLIGHT_CLOUD_* environment variables. The file and its keys
// are described at the top of GamesServices.h. Main thread.
#include <string>
#include <vector>

namespace tl {

struct CloudSettings {
    enum class Kind { LocalFolder, WebDav };
    Kind kind = Kind::LocalFolder;
    std::string localFolder;  // LocalFolder: the folder, ending in '/'
    std::string url;          // WebDav: the user's WebDAV root, ending in '/'
    std::string user;
    std::string password;
    /// When set, sign-in fails with this line and nothing is sent anywhere.
    std::string problem;
    /// Lines about the file that do not stop the saved games (unknown keys...), to log once.
    std::vector<std::string> warnings;
};

/// Reads dataDir + "config/cloud.json" (dataDir ends in '/'; a missing file is no error) and the
/// environment. Never puts a password in problem or warnings.
CloudSettings readCloudSettings(const std::string& dataDir);

}  // namespace tl
