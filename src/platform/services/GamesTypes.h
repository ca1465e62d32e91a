#pragma once
// The values that pass between the game and its games-services client: request statuses, the
// opened saved game, a metadata update and the achievements. Plain data, no behaviour.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tl {

using Bytes = std::vector<std::uint8_t>;

/// How a request ended. Only Success means the request did what was asked.
enum class RequestStatus {
    Success,
    Conflict,             // the saved game changed elsewhere since it was opened; this copy waits in the cache
    NotSignedIn,          // no sign-in yet, or it failed
    BadInput,             // an invalid name, a closed saved game, more bytes than a saved game may hold
    AuthenticationError,  // the server refused the user name and password
    NetworkError,         // no server, or no usable answer (5xx, too large, unexpected)
    TimedOut,             // the server took longer than the bounded wait
    InternalError,        // the local disk failed, a file there is damaged, or saved games are not enabled
};
std::string_view statusName(RequestStatus s);

/// Where an open may take the saved game from.
enum class DataSource {
    ReadCacheOrNetwork,  // the server; the local cache when the server does not answer
    ReadNetworkOnly,     // the server or nothing
};

/// How an open settles a saved game that changed both here (a commit that did not reach the
/// server) and elsewhere.
enum class ConflictResolutionStrategy {
    UseLongestPlaytime,  // keep the copy with the longer play time; on a tie the server's
};

/// An opened saved game as the game sees it. Read and commit take it back; a commit closes it.
struct SavedGame {
    std::string name;
    std::string description;
    std::chrono::milliseconds playedTime{0};
    bool fromCache = false;  // the server did not answer: this is the local cache's copy
    std::uint64_t handle = 0;  // 0: not open (never opened, or already committed)
    bool isOpen() const { return handle != 0; }
};

/// What a commit changes besides the bytes; an empty update changes nothing else.
struct SavedGameUpdate {
    std::optional<std::string> description;
    std::optional<std::chrono::milliseconds> playedTime;
};

struct Achievement {
    std::string id;
    bool earned = false;
};

/// True when name may be a saved game's name: 1 to 64 letters, digits, '_' or '-'. Nothing else,
/// so a name can never leave the game's folder nor meet the files kept beside the saved games.
/// Otherwise false with why set, naming the name.
bool validSavedGameName(std::string_view name, std::string& why);

}  // namespace tl
