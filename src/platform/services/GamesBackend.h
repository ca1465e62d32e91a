#pragma once
// What a games-services backend provides to the client (GamesServices). A backend does the work
// wherever it likes (a worker thread, a test's hands); the client hands every completion to the
// frame loop, so a backend may call done on any thread.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/services/GamesTypes.h"

namespace tl {

/// How a backend request ended. problem, when set, is the one log line the request gets (the
/// client puts "games services: " before it); it never holds a password or a user name.
struct Outcome {
    RequestStatus status = RequestStatus::Success;
    std::string problem;
    bool ok() const { return status == RequestStatus::Success; }
    static Outcome failed(RequestStatus s, std::string why) { return {s, std::move(why)}; }
};

/// One saved game's bytes and version as a backend hands them over.
struct SavedGameSnapshot {
    std::string name;
    Bytes data;
    std::string revision;  // the version the bytes were read at; empty: the saved game does not exist yet
    std::string description;
    std::chrono::milliseconds playedTime{0};
    bool fromCache = false;
};

class GamesBackend {
public:
    virtual ~GamesBackend() = default;
    // Every call returns at once. Its done runs exactly once, on any thread, unless the backend
    // is destroyed first; then it does not run at all. Names are valid when they get here.

    /// Checks that the saved games can be reached with the configured credentials.
    virtual void signIn(std::function<void(Outcome)> done) = 0;
    virtual void open(std::string name, DataSource source, ConflictResolutionStrategy strategy,
                      std::function<void(Outcome, SavedGameSnapshot)> done) = 0;
    /// Replaces the saved game read at base.revision; Conflict when it has changed since.
    virtual void commit(SavedGameSnapshot base, Bytes data, SavedGameUpdate update,
                        std::function<void(Outcome, SavedGameSnapshot)> done) = 0;
    /// The ids of the achievements the player has earned.
    virtual void loadEarned(std::function<void(Outcome, std::vector<std::string>)> done) = 0;
    virtual void unlock(std::string id, std::function<void(Outcome)> done) = 0;
    /// Where the saved games go, in a word or two for the game's state dump ("webdav",
    /// "local folder"); never an address or a user name. Any thread.
    virtual std::string provider() const = 0;
    /// Blocks until every request asked so far has run its done, for a backend that never waits
    /// on a network (a local folder): its completions then come at the first pump after the
    /// request, the same in every run, so a replay replays. Others return at once. Main thread.
    virtual void settle() {}
};

}  // namespace tl
