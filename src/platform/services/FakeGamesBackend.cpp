/*
 * Keeps each request as a label and a closure in waiting_, and runs the closure when the test
 * releases it with a status. The closures read and change savedGames and earned at that moment,
 * not when the request was made, so the order of release decides what each one sees. A commit
 * compares the revision of its base snapshot with the stored one, which lets a test play two
 * clients racing for one saved game.
 */
#include "platform/services/FakeGamesBackend.h"

#include <stdexcept>

namespace tl {

namespace {

Outcome outcomeOf(RequestStatus s) {
    return s == RequestStatus::Success ? Outcome{} : Outcome::failed(s, "the fake backend answered " + std::string(statusName(s)));
}

}  // namespace

std::vector<std::string> FakeGamesBackend::pending() const {
    std::vector<std::string> out;
    for (const auto& w : waiting_) out.push_back(w.what);
    return out;
}

void FakeGamesBackend::release(std::size_t index, RequestStatus status) {
    if (index >= waiting_.size())
        throw std::out_of_range("FakeGamesBackend::release: no waiting request " + std::to_string(index));
    // Taken out of the list before it runs: done may make a new request, and that push_back could
    // move the vector under the running closure. With two waiting, release(0) makes the second one
    // index 0.
    auto finish = std::move(waiting_[index].finish);
    waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(index));
    finish(status);
}

// Requests made by the completions join the end of the list and are released too, with the same
// status.
void FakeGamesBackend::releaseAll(RequestStatus status) {
    while (!waiting_.empty()) release(0, status);
}

void FakeGamesBackend::signIn(std::function<void(Outcome)> done) {
    waiting_.push_back({"sign in", [done](RequestStatus s) { done(outcomeOf(s)); }});
}

void FakeGamesBackend::open(std::string name, DataSource, ConflictResolutionStrategy,
                            std::function<void(Outcome, SavedGameSnapshot)> done) {
    waiting_.push_back({"open " + name, [this, name, done](RequestStatus s) {
                            SavedGameSnapshot snapshot;
                            snapshot.name = name;
                            // A name that is not stored still opens with Success, its revision
                            // empty; committing that snapshot creates the saved game.
                            if (auto it = savedGames.find(name); it != savedGames.end()) snapshot = it->second;
                            done(outcomeOf(s), s == RequestStatus::Success ? snapshot : SavedGameSnapshot{});
                        }});
}

void FakeGamesBackend::commit(SavedGameSnapshot base, Bytes data, SavedGameUpdate update,
                              std::function<void(Outcome, SavedGameSnapshot)> done) {
    const std::string what = "commit " + base.name + " " + std::to_string(data.size()) + " bytes";
    waiting_.push_back({what, [this, base, data, update, done](RequestStatus s) {
                            auto it = savedGames.find(base.name);
                            // With two snapshots opened at "1", the first commit stores "2"; the
                            // second then finds "2" against its "1" and becomes a Conflict. A game
                            // not stored counts as "", so its first commit matches.
                            const std::string now = it == savedGames.end() ? std::string() : it->second.revision;
                            if (s == RequestStatus::Success && now != base.revision) s = RequestStatus::Conflict;
                            if (s != RequestStatus::Success) {
                                done(outcomeOf(s), {});
                                return;
                            }
                            SavedGameSnapshot next = base;
                            next.data = data;
                            next.revision = std::to_string(nextRevision_++);
                            // What the update leaves unset keeps its value from base.
                            if (update.description) next.description = *update.description;
                            if (update.playedTime) next.playedTime = *update.playedTime;
                            savedGames[base.name] = next;
                            done(Outcome{}, next);
                        }});
}

void FakeGamesBackend::loadEarned(std::function<void(Outcome, std::vector<std::string>)> done) {
    waiting_.push_back({"achievements", [this, done](RequestStatus s) {
                            // Read at release, so an unlock released earlier is in the list.
                            done(outcomeOf(s), s == RequestStatus::Success
                                                   ? std::vector<std::string>(earned.begin(), earned.end())
                                                   : std::vector<std::string>{});
                        }});
}

void FakeGamesBackend::unlock(std::string id, std::function<void(Outcome)> done) {
    waiting_.push_back({"unlock " + id, [this, id, done](RequestStatus s) {
                            if (s == RequestStatus::Success) earned.insert(id);
                            done(outcomeOf(s));
                        }});
}

}  // namespace tl
