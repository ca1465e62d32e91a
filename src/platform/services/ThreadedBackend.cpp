/*
 * Queues each request as a job and runs the jobs one by one on a single worker thread, so
 * SavedGames needs no lock of its own. A request's completion is called on that worker, before the
 * next job starts. The mutex guards the queue and the two flags; wake_ tells the worker about new
 * jobs or the shutdown, and idle_ tells settle() that the queue has run dry.
 */
#include "platform/services/ThreadedBackend.h"

#include "platform/services/LocalFolder.h"

namespace tl {

ThreadedBackend::ThreadedBackend(std::unique_ptr<SavedGames> games, std::string provider, bool settles)
    : games_(std::move(games)), provider_(std::move(provider)), settles_(settles), thread_([this] { run(); }) {}

ThreadedBackend::~ThreadedBackend() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so the worker cannot check the flag, miss the change and then sleep
        // through the notification.
        stopping_ = true;
        jobs_.clear();
    }
    // The worker may be blocked in a request; without the cancel the join below would wait for it
    // to finish by itself.
    games_->cancel();
    wake_.notify_all();
    thread_.join();
}

void ThreadedBackend::post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void ThreadedBackend::run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            // Cleared under the same lock that guards the queue, so settle() never sees an empty
            // queue while a job just taken is still running. The finished job and what it captured
            // are already destroyed here.
            busy_ = false;
            if (jobs_.empty()) idle_.notify_all();
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Checked before a job is taken, so jobs still queued at shutdown are not started.
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            busy_ = true;
        }
        // Runs without the lock, so a completion may post further requests.
        job();
    }
}

void ThreadedBackend::settle() {
    // A backend made without settles returns at once, whatever is still queued.
    if (!settles_) return;
    std::unique_lock lock(mutex_);
    // Must not be reached from a completion on the worker: busy_ stays true until that job
    // returns, so the wait would not end.
    idle_.wait(lock, [this] { return stopping_ || (jobs_.empty() && !busy_); });
}

void ThreadedBackend::signIn(std::function<void(Outcome)> done) {
    post([this, done = std::move(done)] { done(games_->signIn()); });
}

void ThreadedBackend::open(std::string name, DataSource source, ConflictResolutionStrategy strategy,
                           std::function<void(Outcome, SavedGameSnapshot)> done) {
    post([this, name = std::move(name), source, strategy, done = std::move(done)] {
        auto [outcome, snapshot] = games_->open(name, source, strategy);
        done(std::move(outcome), std::move(snapshot));
    });
}

void ThreadedBackend::commit(SavedGameSnapshot base, Bytes data, SavedGameUpdate update,
                             std::function<void(Outcome, SavedGameSnapshot)> done) {
    // The lambda is mutable so that the saved bytes can be moved into commit; otherwise they would
    // be const and copied.
    post([this, base = std::move(base), data = std::move(data), update = std::move(update),
          done = std::move(done)]() mutable {
        auto [outcome, snapshot] = games_->commit(base, std::move(data), update);
        done(std::move(outcome), std::move(snapshot));
    });
}

void ThreadedBackend::loadEarned(std::function<void(Outcome, std::vector<std::string>)> done) {
    post([this, done = std::move(done)] {
        auto [outcome, ids] = games_->earned();
        done(std::move(outcome), std::move(ids));
    });
}

void ThreadedBackend::unlock(std::string id, std::function<void(Outcome)> done) {
    post([this, id = std::move(id), done = std::move(done)] { done(games_->unlock(id)); });
}

std::unique_ptr<GamesBackend> makeWebDavBackend(WebDavSettings settings, const std::string& cacheDir) {
    auto cache = std::make_unique<SavedGameCache>(cacheDir);
    auto folder = std::make_unique<WebDavFolder>(std::move(settings));
    return std::make_unique<ThreadedBackend>(std::make_unique<SavedGames>(std::move(folder), std::move(cache)), "webdav");
}

std::unique_ptr<GamesBackend> makeLocalFolderBackend(const std::string& folder) {
    // With a null cache a failed commit keeps no copy and a failed open has nothing to fall back
    // on.
    return std::make_unique<ThreadedBackend>(
        std::make_unique<SavedGames>(std::make_unique<LocalFolder>(folder), nullptr), "local folder", true);
}

}  // namespace tl
