#pragma once
// The saved games and achievements of one folder (a WebDAV server's or a local one), with this
// device's cache where the folder is remote. Blocking; the backend's worker thread calls it.
//
// Beside each saved game NAME lives NAME.meta.json (description and play time), and
// achievements.json holds the earned achievements. A commit that does not reach the server stays
// in the cache as pending; the next open that reaches the server settles it: if the server's
// copy has not moved it goes up, otherwise the conflict strategy picks one.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/SavedGameCache.h"
#include "platform/services/SavedGameFolder.h"

namespace tl {

class SavedGames {
public:
    /// cache: null when the folder is on this device anyway.
    SavedGames(std::unique_ptr<SavedGameFolder> folder, std::unique_ptr<SavedGameCache> cache);

    Outcome signIn() { return folder_->prepare(); }
    std::pair<Outcome, SavedGameSnapshot> open(const std::string& name, DataSource source,
                                               ConflictResolutionStrategy strategy);
    std::pair<Outcome, SavedGameSnapshot> commit(const SavedGameSnapshot& base, Bytes data,
                                                 const SavedGameUpdate& update);
    std::pair<Outcome, std::vector<std::string>> earned();
    Outcome unlock(const std::string& id);
    /// Any thread: ends the request in progress soon.
    void cancel() { folder_->cancel(); }

private:
    std::pair<Outcome, SavedGameSnapshot> fetch(const std::string& name);
    /// Writes next over base (its revision guards the write), the metadata too when it changed.
    std::pair<Outcome, SavedGameSnapshot> write(const SavedGameSnapshot& base, SavedGameSnapshot next);
    /// An open found a copy here that is not on the server: puts it up, or lets the strategy
    /// choose when the server's has moved too. Returns the copy kept; adds to problem.
    SavedGameSnapshot settle(const CachedGame& local, const SavedGameSnapshot& remote,
                             ConflictResolutionStrategy strategy, std::string& problem);
    void remember(const SavedGameSnapshot& s, bool pending, std::string& problem);
    std::pair<Outcome, std::vector<std::string>> readEarned(std::string& revision);

    std::unique_ptr<SavedGameFolder> folder_;
    std::unique_ptr<SavedGameCache> cache_;
};

}  // namespace tl
