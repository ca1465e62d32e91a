#pragma once
// This device's copy of the saved games of one server: what the last open or commit saw, and a
// commit that did not reach the server, kept until an open can settle it. One file per saved
// game (a metadata line, then the bytes), replaced atomically. Worker thread only.
#include <optional>
#include <string>

#include "platform/services/GamesBackend.h"

namespace tl {

struct CachedGame {
    SavedGameSnapshot snapshot;  // revision: the server's version this copy was read at or built on
    bool pending = false;        // changed here and not yet on the server
};

class SavedGameCache {
public:
    /// dir: this server's cache folder, made when first written.
    explicit SavedGameCache(std::string dir);
    /// The cached copy of name; nullopt when there is none, or (with problem set) when it is unreadable.
    std::optional<CachedGame> load(const std::string& name, std::string& problem) const;
    bool store(const CachedGame& game, std::string& error) const;
    void forget(const std::string& name) const;

private:
    std::string path(const std::string& name) const { return dir_ + name + ".cache"; }
    std::string dir_;  // ends in '/'
};

/// The metadata file kept beside a saved game: {"description": ..., "playedTimeMs": ...}.
std::string metadataFileOf(const std::string& name);
Bytes encodeMetadata(const SavedGameSnapshot& s);
/// Fills s's description and play time from bytes; false with why set when they are not such a file.
bool decodeMetadata(const Bytes& bytes, SavedGameSnapshot& s, std::string& why);

}  // namespace tl
