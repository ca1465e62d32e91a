/*
 * Moves saved games and the earned achievements between the caller and a folder, with an optional
 * cache on this device behind it. An open asks the folder first and turns to the cache when that
 * fails or when a pending copy waits to be settled. A commit and a settle both go through write,
 * guarded by the revision read earlier, and then record the result with remember. An empty
 * revision stands for a file the folder does not have. Problems that do not stop a request are
 * collected in Outcome::problem, so a successful outcome can still carry text.
 */
#include "platform/services/SavedGames.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace tl {

namespace {

constexpr const char* kAchievementsFile = "achievements.json";
// Each try is a fresh read and a guarded write, with no pause in between.
constexpr int kUnlockTries = 3;

/// Adds text to a failure's one log line.
void note(std::string& line, const std::string& text) {
    // Callers pass on a problem without checking it: empty text leaves the line alone, and "a"
    // followed by "b" gives "a; b".
    if (text.empty()) return;
    line += line.empty() ? text : "; " + text;
}

std::string played(const SavedGameSnapshot& s) {
    // The cast cuts off the seconds, so 119 s reads "1 min" and two different play times can look
    // equal in the log line.
    return std::to_string(std::chrono::duration_cast<std::chrono::minutes>(s.playedTime).count()) + " min";
}

bool keepsLocal(ConflictResolutionStrategy strategy, const SavedGameSnapshot& local, const SavedGameSnapshot& remote) {
    switch (strategy) {
        case ConflictResolutionStrategy::UseLongestPlaytime:
            // A tie keeps the server's copy: other devices already see it.
            return local.playedTime > remote.playedTime;
    }
    // A strategy without a case above keeps the server's copy.
    return false;
}

}  // namespace

SavedGames::SavedGames(std::unique_ptr<SavedGameFolder> folder, std::unique_ptr<SavedGameCache> cache)
    : folder_(std::move(folder)), cache_(std::move(cache)) {}

// A missing file is a success here: the snapshot then holds just the name, and its empty revision
// tells settle, write and remember that the server has nothing.
std::pair<Outcome, SavedGameSnapshot> SavedGames::fetch(const std::string& name) {
    SavedGameSnapshot s;
    s.name = name;
    FolderFile data = folder_->get(name);
    if (!data.outcome.ok() || !data.found) return {data.outcome, s};
    s.data = std::move(data.bytes);
    s.revision = std::move(data.revision);
    const std::string metaName = metadataFileOf(name);
    FolderFile meta = folder_->get(metaName);
    // Going on without the metadata would put a wrong play time into the comparison in keepsLocal,
    // so a failed read fails the whole fetch. A metadata file that does not exist passes without a
    // note.
    if (!meta.outcome.ok()) return {meta.outcome, {}};
    Outcome out;
    std::string why;
    // Damaged metadata costs the description and play time but not the saved bytes, which are
    // still returned.
    if (meta.found && !decodeMetadata(meta.bytes, s, why))
        note(out.problem, metaName + " in " + folder_->where() + " is damaged (" + why + "); its play time counts as 0");
    return {out, s};
}

void SavedGames::remember(const SavedGameSnapshot& s, bool pending, std::string& problem) {
    if (!cache_) return;
    std::string error;
    // With no revision and nothing pending there is no server version to record, so an older
    // cached copy goes too. A pending copy is stored even without a revision: it may be a new game
    // that was never uploaded.
    if (s.revision.empty() && !pending) cache_->forget(s.name);
    else if (!cache_->store(CachedGame{s, pending}, error)) note(problem, error);
}

std::pair<Outcome, SavedGameSnapshot> SavedGames::open(const std::string& name, DataSource source,
                                                       ConflictResolutionStrategy strategy) {
    // The server is asked first for either source; ReadCacheOrNetwork matters just when this
    // fails.
    auto [outcome, remote] = fetch(name);
    std::string cacheProblem;
    std::optional<CachedGame> local = cache_ ? cache_->load(name, cacheProblem) : std::nullopt;
    if (!outcome.ok()) {
        if (source == DataSource::ReadCacheOrNetwork && local) {
            local->snapshot.fromCache = true;
            note(outcome.problem, name + " is read from this device's cache");
            // The status becomes Success because the caller does get a copy, while problem still
            // says why the server's was not used. The cache is left as it is, so a pending copy
            // stays pending.
            return {Outcome{RequestStatus::Success, outcome.problem}, local->snapshot};
        }
        note(outcome.problem, cacheProblem);
        return {outcome, {}};
    }
    note(outcome.problem, cacheProblem);
    if (local && local->pending) {
        // The outcome stays that of the fetch: if settle cannot upload, the open still succeeds
        // and problem tells about it.
        SavedGameSnapshot kept = settle(*local, remote, strategy, outcome.problem);
        return {outcome, kept};
    }
    remember(remote, false, outcome.problem);
    return {outcome, remote};
}

SavedGameSnapshot SavedGames::settle(const CachedGame& local, const SavedGameSnapshot& remote,
                                     ConflictResolutionStrategy strategy, std::string& problem) {
    // The local revision is the one the copy was built on. Built on "a" with the server still at
    // "a", it goes up; with the server at "b", the strategy decides.
    const bool changedElsewhere = local.snapshot.revision != remote.revision;
    // A saved game that is gone from the server takes nothing from anyone: keep this copy.
    const bool keepLocal = !changedElsewhere || remote.revision.empty() || keepsLocal(strategy, local.snapshot, remote);
    if (changedElsewhere)
        note(problem, remote.name + " changed here and on another device; kept " +
                          (keepLocal ? "this device's copy (" : "the other device's copy (") + played(local.snapshot) +
                          " played here against " + played(remote) + ")");
    if (!keepLocal) {
        remember(remote, false, problem);
        return remote;
    }
    SavedGameSnapshot next = local.snapshot;
    next.fromCache = false;
    // The base is the server's copy just fetched, not the one the local copy was built on: after a
    // conflict won by this device, the older revision would be refused again.
    auto [written, stored] = write(remote, next);
    if (written.ok()) {
        note(problem, written.problem);
        remember(stored, false, problem);
        return stored;
    }
    // Not up yet: this copy, now built on the server's, goes up with the next commit or open.
    next.revision = remote.revision;
    note(problem, written.problem + "; this device's copy goes up later");
    // Since the copy now carries the server's revision, the next open asks the strategy again only
    // if the server moves once more.
    remember(next, true, problem);
    return next;
}

std::pair<Outcome, SavedGameSnapshot> SavedGames::write(const SavedGameSnapshot& base, SavedGameSnapshot next) {
    // The saved game goes first because its guard decides which device wins. The metadata follows
    // without a guard of its own, and a refused write never touches it.
    FolderWrite w = folder_->put(next.name, next.data, base.revision);
    if (!w.outcome.ok()) return {w.outcome, {}};
    next.revision = w.revision;
    Outcome out;
    if (next.description != base.description || next.playedTime != base.playedTime) {
        FolderWrite m = folder_->put(metadataFileOf(next.name), encodeMetadata(next), std::nullopt);
        // The bytes are already stored under a new revision, so a metadata failure is reported as
        // text and not as a failed write.
        if (!m.outcome.ok()) out.problem = m.outcome.problem + "; the saved game itself was stored";
    }
    return {out, next};
}

std::pair<Outcome, SavedGameSnapshot> SavedGames::commit(const SavedGameSnapshot& base, Bytes data,
                                                         const SavedGameUpdate& update) {
    // Starting from base keeps the description and play time that update leaves out.
    SavedGameSnapshot next = base;
    next.data = std::move(data);
    next.fromCache = false;
    if (update.description) next.description = *update.description;
    if (update.playedTime) next.playedTime = *update.playedTime;
    auto [outcome, stored] = write(base, next);
    if (outcome.ok()) {
        remember(stored, false, outcome.problem);
        return {outcome, stored};
    }
    // Every failed write ends here, a conflict included. Without a cache nothing is kept and the
    // caller gets just the failure.
    if (cache_) {
        note(outcome.problem, "this device keeps the copy and offers it again at the next open");
        remember(next, true, outcome.problem);  // next.revision is still base's: what it was built on
    }
    return {outcome, {}};
}

std::pair<Outcome, std::vector<std::string>> SavedGames::readEarned(std::string& revision) {
    FolderFile f = folder_->get(kAchievementsFile);
    // An empty revision for a missing file makes the put in unlock create it, and refuse if
    // another device created it first.
    revision = f.found ? f.revision : std::string();
    if (!f.outcome.ok() || !f.found) return {f.outcome, {}};
    // Parsing with exceptions off yields a discarded value for broken text. That is no object, so
    // list becomes j.end() and the check below fails before anything is dereferenced.
    auto j = nlohmann::json::parse(f.bytes.begin(), f.bytes.end(), nullptr, false);
    auto list = j.is_object() ? j.find("earned") : j.end();
    const bool ok = list != j.end() && list->is_array() &&
                    std::all_of(list->begin(), list->end(), [](const auto& e) { return e.is_string(); });
    if (!ok) {
        // Left as it is: the player may mend it, and an unlock must not wipe what it holds.
        return {Outcome::failed(RequestStatus::InternalError,
                                std::string(kAchievementsFile) + " in " + folder_->where() +
                                    " is not {\"earned\": [ids...]}; it is left untouched"),
                {}};
    }
    return {Outcome{}, list->get<std::vector<std::string>>()};
}

std::pair<Outcome, std::vector<std::string>> SavedGames::earned() {
    std::string revision;
    return readEarned(revision);
}

Outcome SavedGames::unlock(const std::string& id) {
    // Read, add, write guarded by the version read: another device may unlock at the same time.
    for (int attempt = 0; attempt < kUnlockTries; ++attempt) {
        std::string revision;
        auto [outcome, ids] = readEarned(revision);
        if (!outcome.ok()) return outcome;
        // An achievement already in the list is a success without a write.
        if (std::find(ids.begin(), ids.end(), id) != ids.end()) return {};
        ids.push_back(id);
        // The replace handler swaps invalid UTF-8 for a replacement character; the default one
        // would throw.
        const std::string text = nlohmann::json{{"earned", ids}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        FolderWrite w = folder_->put(kAchievementsFile, Bytes(text.begin(), text.end()), revision);
        // Only a conflict is worth another round, since a new read picks up the other device's
        // change. With ["a"] read and "b" added elsewhere, writing ["a","c"] is refused and the
        // next round writes ["a","b","c"].
        if (w.outcome.status != RequestStatus::Conflict) return w.outcome;
    }
    return Outcome::failed(RequestStatus::Conflict, "the achievement " + id + " could not be stored in " +
                                                        folder_->where() + ": the file kept changing");
}

}  // namespace tl
