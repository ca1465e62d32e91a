/*
 * Passes the game's requests to a backend and brings the answers back to the thread that calls
 * pump. A request is checked by ready or findOpen, then goes to backend_ with a callback wrapped
 * by onPump, whose answer waits in the shared mailbox for the next pump. Refusals go through the
 * same mailbox by way of later. initialize picks a backend unless setBackend gave one, and signIn
 * must succeed before other requests get through. A successful open keeps its snapshot in open_
 * under a handle; read copies from it and commit uses it up.
 */
#include "platform/services/GamesServices.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "platform/core/Log.h"
#include "platform/services/AppPaths.h"
#include "platform/services/CloudConfig.h"
#include "platform/services/GameConfig.h"
#include "platform/services/SavedGameFolder.h"
#include "platform/services/ThreadedBackend.h"

namespace tl {

namespace {

// Opens that are never committed (fetches) stay readable; past this many the oldest is closed.
constexpr std::size_t kMaxOpenSavedGames = 32;

// Splits at commas, trims blanks and drops empty entries: " a, ,b" gives "a" and "b". After the
// last id, end is text.size(), so start goes one past it and the loop ends.
std::vector<std::string> splitIds(const std::string& text) {
    std::vector<std::string> ids;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = std::min(text.find(',', start), text.size());
        std::string id = text.substr(start, end - start);
        // For an id of blanks only, the search gives npos and this erases everything; the next
        // line then works on an empty string.
        id.erase(0, id.find_first_not_of(" \t"));
        id.erase(id.find_last_not_of(" \t") + 1);
        if (!id.empty()) ids.push_back(id);
        start = end + 1;
    }
    return ids;
}

// One cache folder per server and game folder, named by a hash: the address may hold the user's name.
std::string cacheFolderName(const std::string& key) {
    // The result names a folder on disk, so changing this arithmetic would leave the existing
    // caches unused. The multiplication wraps at 64 bits, which is well defined for an unsigned
    // type.
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : key) h = (h ^ c) * 1099511628211ull;
    static const char* digits = "0123456789abcdef";
    std::string out;
    // Shifts 60, 56, ... 0 give 16 digits, highest first, leading zeros kept, so the name has a
    // fixed length.
    for (int i = 60; i >= 0; i -= 4) out += digits[(h >> i) & 0xf];
    return out;
}

// A SavedGame for the caller to look at only: it gets no handle from remember, so it refers to no
// entry in open_.
SavedGame closed(const std::string& name, const SavedGameSnapshot& s = {}) {
    SavedGame g;
    g.name = name;
    g.description = s.description;
    g.playedTime = s.playedTime;
    return g;
}

}  // namespace

// Shared with the callbacks given to the backend, so a late completion still has a mailbox to post
// to.
struct GamesServices::Mailbox {
    std::mutex mutex;
    std::vector<std::function<void()>> arrived;
    void post(std::function<void()> fn) {
        std::lock_guard lock(mutex);
        arrived.push_back(std::move(fn));
    }
    // Empties the list under the lock and lets the callbacks run outside it; one that posts again
    // would otherwise lock the mutex its own thread holds.
    std::vector<std::function<void()>> take() {
        std::lock_guard lock(mutex);
        return std::exchange(arrived, {});
    }
};

GamesServices::GamesServices(World&) : mailbox_(std::make_shared<Mailbox>()) {}

GamesServices::~GamesServices() {
    backend_.reset();  // stops its thread; what it posted is dropped with the mailbox
}

// The returned function may run on any thread: it only posts fn and its arguments, and fn runs in
// pump. The arguments are moved into fn, so a posted call can run only once. type_identity_t keeps
// Args from being deduced, which is why callers spell them out.
template <class... Args>
std::function<void(Args...)> GamesServices::onPump(std::type_identity_t<std::function<void(Args...)>> fn) {
    return [mailbox = mailbox_, fn = std::move(fn)](Args... args) {
        mailbox->post([fn, ... args = std::move(args)]() mutable { fn(std::move(args)...); });
    };
}

// For answers known at once: done still runs from pump, not inside the call that asked.
void GamesServices::later(std::function<void()> fn) { mailbox_->post(std::move(fn)); }

void GamesServices::pump() {
    // Settled before take, so that what a local folder has finished is delivered by this same
    // pump.
    if (backend_) backend_->settle();
    // What a completion asks for now arrives at a later pump: this one runs only what is here.
    for (auto& fn : mailbox_->take()) fn();
}

void GamesServices::report(const std::string& what, const Outcome& outcome) const {
    if (!outcome.problem.empty()) logWarning("games services: " + outcome.problem);
    if (debug_) logInfo("games services: " + what + ": " + std::string(statusName(outcome.status)));
}

void GamesServices::setBackend(std::unique_ptr<GamesBackend> backend) { backend_ = std::move(backend); }

void GamesServices::initialize(const GamesConfiguration& configuration) {
    if (initialized_) {
        logWarning("games services: initialize was called again; the first configuration stays");
        return;
    }
    initialized_ = true;
    savedGames_ = configuration.savedGames;
    achievementIds_ = splitIds(GameConfig::get("services.achievementIds"));
    // A backend given by setBackend beforehand is kept, and the cloud settings are then not read.
    if (!backend_) chooseBackend();
}

// Leaves backend_ null when the settings cannot be used, with the reason in unavailable_ for
// signIn to log.
void GamesServices::chooseBackend() {
    const std::string dataDir = AppPaths::dataDir();
    CloudSettings s = readCloudSettings(dataDir);
    for (const auto& w : s.warnings) logWarning("games services: " + w);
    unavailable_ = s.problem;
    if (!unavailable_.empty()) return;
    if (s.kind == CloudSettings::Kind::LocalFolder) {
        backend_ = makeLocalFolderBackend(s.localFolder);
        return;
    }
    WebDavSettings w;
    w.url = s.url;
    w.user = std::move(s.user);
    w.password = std::move(s.password);
    w.folder = GameConfig::get("services.cloudFolder", "Tomblight");
    if (std::string why; !validSavedGameName(w.folder, why)) {
        unavailable_ = "services.json: \"cloudFolder\": " + why;
        return;
    }
    // Made before w is moved into the backend on the next line. The folder is part of the key, so
    // two game folders on one server do not share a cache.
    const std::string cacheDir = dataDir + "cloud-cache/" + cacheFolderName(w.url + w.folder) + "/";
    backend_ = makeWebDavBackend(std::move(w), cacheDir);
}

// Sets status only when it returns false. The configuration is checked first, so with saved games
// disabled the answer is InternalError even when nobody is signed in.
bool GamesServices::ready(const std::string& what, bool forSavedGames, RequestStatus& status) const {
    std::string why;
    if (forSavedGames && !savedGames_) {
        status = RequestStatus::InternalError;
        why = "saved games are not enabled in the configuration";
    } else if (!signedIn_ || !backend_) {
        status = RequestStatus::NotSignedIn;
        if (debug_) why = what + ": not signed in";
    } else {
        return true;
    }
    if (!why.empty()) logWarning("games services: " + why);
    return false;
}

void GamesServices::signIn(std::function<void(bool)> done) {
    if (!done) done = [](bool) {};
    if (!backend_) {
        const std::string why = !initialized_ ? "sign-in before initialize" : unavailable_;
        logWarning("games services: " + why);
        later([done] { done(false); });
        return;
    }
    backend_->signIn(onPump<Outcome>([this, done](Outcome outcome) {
        // Set before done runs, so done may open a saved game straight away. A later sign-in that
        // fails clears it again.
        signedIn_ = outcome.ok();
        report("sign-in", outcome);
        done(signedIn_);
    }));
}

void GamesServices::loadAchievements(std::function<void(RequestStatus, std::vector<Achievement>)> done) {
    if (!done) done = [](RequestStatus, std::vector<Achievement>) {};
    if (RequestStatus status; !ready("achievements", false, status)) {
        later([done, status] { done(status, {}); });
        return;
    }
    backend_->loadEarned(onPump<Outcome, std::vector<std::string>>(
        [this, done](Outcome outcome, std::vector<std::string> earned) {
            report("achievements", outcome);
            std::vector<Achievement> list;
            // The list follows the configured ids in their order: an earned id that is not
            // configured is left out, and after a failed request the ids are still listed.
            for (const auto& id : achievementIds_)
                list.push_back({id, std::find(earned.begin(), earned.end(), id) != earned.end()});
            done(outcome.status, std::move(list));
        }));
}

void GamesServices::unlockAchievement(const std::string& id, std::function<void(RequestStatus)> done) {
    if (!done) done = [](RequestStatus) {};
    // Stands for an unknown id; ready overwrites it when it is the one to refuse.
    RequestStatus status = RequestStatus::BadInput;
    if (std::find(achievementIds_.begin(), achievementIds_.end(), id) == achievementIds_.end()) {
        logWarning("games services: \"" + id + "\" is not one of the achievements in services.json \"achievementIds\"");
    } else if (ready("unlock " + id, false, status)) {
        backend_->unlock(id, onPump<Outcome>([this, id, done](Outcome outcome) {
            report("unlock " + id, outcome);
            done(outcome.status);
        }));
        return;
    }
    later([done, status] { done(status); });
}

SavedGame GamesServices::remember(SavedGameSnapshot snapshot) {
    // Filled before the snapshot is moved into open_. With 32 games open, the next open drops one
    // first, and a read or commit with the dropped handle then ends as BadInput.
    SavedGame game{snapshot.name, snapshot.description, snapshot.playedTime, snapshot.fromCache, nextHandle_++};
    if (open_.size() >= kMaxOpenSavedGames) open_.erase(open_.begin());
    open_.emplace(game.handle, std::move(snapshot));
    return game;
}

void GamesServices::open(const std::string& name, DataSource source, ConflictResolutionStrategy strategy,
                         std::function<void(RequestStatus, SavedGame)> done) {
    if (!done) done = [](RequestStatus, SavedGame) {};
    RequestStatus status = RequestStatus::BadInput;
    if (std::string why; !validSavedGameName(name, why)) {
        logWarning("games services: " + why);
    } else if (ready("open " + name, true, status)) {
        backend_->open(name, source, strategy,
                       onPump<Outcome, SavedGameSnapshot>([this, name, done](Outcome outcome, SavedGameSnapshot s) {
                           report("open " + name, outcome);
                           done(outcome.status, outcome.ok() ? remember(std::move(s)) : closed(name));
                       }));
        return;
    }
    later([done, status, name] { done(status, closed(name)); });
}

// Returns open_.end() with status set when refused. When found, status is untouched, so callers
// start it at Success.
GamesServices::OpenGames::iterator GamesServices::findOpen(const SavedGame& game, const std::string& what,
                                                          RequestStatus& status) {
    if (!ready(what, true, status)) return open_.end();
    auto it = open_.find(game.handle);
    if (it == open_.end()) {
        status = RequestStatus::BadInput;
        logWarning("games services: " + what + ": it is not open (never opened, or committed since)");
    }
    return it;
}

void GamesServices::read(const SavedGame& game, std::function<void(RequestStatus, Bytes)> done) {
    if (!done) done = [](RequestStatus, Bytes) {};
    RequestStatus status = RequestStatus::Success;
    Bytes data;
    if (auto it = findOpen(game, "read " + game.name, status); it != open_.end()) {
        // A copy, answered without asking the backend: the game stays open and can be read again
        // or committed.
        data = it->second.data;
        if (debug_) logInfo("games services: read " + game.name + ": success");
    }
    later([done, status, data = std::move(data)]() mutable { done(status, std::move(data)); });
}

void GamesServices::commit(const SavedGame& game, Bytes data, const SavedGameUpdate& update,
                           std::function<void(RequestStatus, SavedGame)> done) {
    if (!done) done = [](RequestStatus, SavedGame) {};
    RequestStatus status = RequestStatus::Success;
    auto it = findOpen(game, "commit " + game.name, status);
    if (it != open_.end() && data.size() > kMaxSavedGameBytes) {
        status = RequestStatus::BadInput;
        logWarning("games services: commit " + game.name + ": " + std::to_string(data.size()) +
                   " bytes, more than a saved game may hold (" + std::to_string(kMaxSavedGameBytes) + ")");
        // Takes the refusal path below without erasing the entry, so the game stays open and a
        // smaller commit can follow.
        it = open_.end();
    }
    if (it == open_.end()) {
        later([done, status, name = game.name] { done(status, closed(name)); });
        return;
    }
    SavedGameSnapshot base = std::move(it->second);
    open_.erase(it);  // a commit closes the saved game, whatever its outcome
    // The old bytes are not needed to replace the game; the name and revision in base are.
    base.data.clear();
    const std::string name = base.name;
    backend_->commit(std::move(base), std::move(data), update,
                     onPump<Outcome, SavedGameSnapshot>([this, name, done](Outcome outcome, SavedGameSnapshot s) {
                         report("commit " + name, outcome);
                         // The result is closed even on success, so another commit needs a new
                         // open, which also fetches the new revision.
                         done(outcome.status, closed(name, s));
                     }));
}

}  // namespace tl
