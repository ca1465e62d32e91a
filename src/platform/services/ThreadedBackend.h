#pragma once
// The real backends: saved games in a folder (a WebDAV server's or a local one), worked on by one
// thread of their own, one request after another in the order asked. Destroying the backend ends
// the request in progress soon, drops the rest and runs no more completions.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/services/GamesBackend.h"
#include "platform/services/SavedGames.h"
#include "platform/services/WebDavFolder.h"

namespace tl {

class ThreadedBackend : public GamesBackend {
public:
    /// provider: what provider() answers. settles: settle() waits for the requests (for games
    /// that never wait on a network).
    ThreadedBackend(std::unique_ptr<SavedGames> games, std::string provider, bool settles = false);
    ~ThreadedBackend() override;

    void signIn(std::function<void(Outcome)> done) override;
    void open(std::string name, DataSource source, ConflictResolutionStrategy strategy,
              std::function<void(Outcome, SavedGameSnapshot)> done) override;
    void commit(SavedGameSnapshot base, Bytes data, SavedGameUpdate update,
                std::function<void(Outcome, SavedGameSnapshot)> done) override;
    void loadEarned(std::function<void(Outcome, std::vector<std::string>)> done) override;
    void unlock(std::string id, std::function<void(Outcome)> done) override;
    std::string provider() const override { return provider_; }
    void settle() override;

private:
    void post(std::function<void()> job);
    void run();

    std::unique_ptr<SavedGames> games_;
    const std::string provider_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;  // a job is running
    bool stopping_ = false;
    const bool settles_;
    std::thread thread_;  // last: it starts once everything above exists
};

/// Saved games on a WebDAV server, with this device's cache in cacheDir (one folder per server).
std::unique_ptr<GamesBackend> makeWebDavBackend(WebDavSettings settings, const std::string& cacheDir);
/// Saved games as files in folder.
std::unique_ptr<GamesBackend> makeLocalFolderBackend(const std::string& folder);

}  // namespace tl
