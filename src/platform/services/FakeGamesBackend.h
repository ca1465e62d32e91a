#pragma once
// A games-services backend for tests: the saved games and earned achievements live in memory,
// and every request waits until the test releases it, in any order it likes. A released Success
// does what was asked (a commit over a stale version is a Conflict, as on a server); any other
// status changes nothing. Main thread; the client still delivers each completion at its pump.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/services/GamesBackend.h"

namespace tl {

class FakeGamesBackend : public GamesBackend {
public:
    /// What the pretend server holds, by name; revision is kept by the fake.
    std::map<std::string, SavedGameSnapshot> savedGames;
    std::set<std::string> earned;

    /// The waiting requests, oldest first: "sign in", "open SaveGame", "commit SaveGame 9 bytes",
    /// "achievements", "unlock ID".
    std::vector<std::string> pending() const;
    /// Completes the waiting request at index of pending() with status.
    void release(std::size_t index, RequestStatus status = RequestStatus::Success);
    /// Completes every waiting request, oldest first.
    void releaseAll(RequestStatus status = RequestStatus::Success);

    void signIn(std::function<void(Outcome)> done) override;
    void open(std::string name, DataSource source, ConflictResolutionStrategy strategy,
              std::function<void(Outcome, SavedGameSnapshot)> done) override;
    void commit(SavedGameSnapshot base, Bytes data, SavedGameUpdate update,
                std::function<void(Outcome, SavedGameSnapshot)> done) override;
    void loadEarned(std::function<void(Outcome, std::vector<std::string>)> done) override;
    void unlock(std::string id, std::function<void(Outcome)> done) override;
    std::string provider() const override { return "fake"; }

private:
    struct Waiting {
        std::string what;
        std::function<void(RequestStatus)> finish;
    };
    std::vector<Waiting> waiting_;
    int nextRevision_ = 1;
};

}  // namespace tl
