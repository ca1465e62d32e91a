#pragma once
// A folder of the game's files somewhere: on a WebDAV server or on the player's disk. Blocking
// calls for the games-services worker thread; file names are valid when they get here.
#include <optional>
#include <string>

#include "platform/services/GamesBackend.h"

namespace tl {

/// The largest file the game reads or writes there: saved games, their metadata, achievements.
inline constexpr std::size_t kMaxSavedGameBytes = 1 << 20;

struct FolderFile {
    Outcome outcome;
    bool found = false;
    Bytes bytes;
    std::string revision;  // the file's version when found
};

struct FolderWrite {
    Outcome outcome;
    std::string revision;  // the new version when written; may be empty if the server keeps it to itself
};

class SavedGameFolder {
public:
    virtual ~SavedGameFolder() = default;
    /// Sign-in: reaches the folder with the configured credentials, and makes it if it is missing.
    virtual Outcome prepare() = 0;
    virtual FolderFile get(const std::string& file) = 0;
    /// Writes file if it is still at expected (empty: if it does not exist; nullopt: whatever it
    /// holds), and otherwise changes nothing and reports Conflict.
    virtual FolderWrite put(const std::string& file, const Bytes& bytes, const std::optional<std::string>& expected) = 0;
    /// Ends a request in progress soon; called from another thread while the backend shuts down.
    virtual void cancel() {}
    /// Names the place in log lines: "the WebDAV server at https://...", "the folder /home/...".
    virtual std::string where() const = 0;
};

}  // namespace tl
