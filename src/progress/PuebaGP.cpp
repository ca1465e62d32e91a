/*
 * Copies progress between the game data and a saved game in the cloud, and shows an achievements
 * panel. A request passes through OpenSaveToCloud, which queues it during sign-in, merges it into
 * a running store, or opens the saved game. SavedGameOpen then either reads, ending in
 * LoadDataFromCloud, or builds the text and commits it, ending in SaveUpdate. The flags storing_
 * and storeAgain_ keep stores one at a time, so every way out of a store must reach storeEnded.
 */
#include "progress/PuebaGP.h"

#include <algorithm>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "progress/AchievementsPanel.h"
#include "progress/CloudText.h"
#include "progress/DataManager.h"
#include "progress/DevScreen.h"
#include "progress/GPGSIds.h"
#include "progress/PlayerDataCodec.h"
#include "progress/ProgressPorts.h"

namespace tl {

namespace {

Bytes asciiBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

}  // namespace

void PuebaGP::describe(TypeBuilder<PuebaGP>& t) {
    t.field("save_name", &PuebaGP::save_name);
    t.field("achievementsPanel", &PuebaGP::achievementsPanel);
    t.field("debugLog", &PuebaGP::debugLog);
    t.op("Initialize", &PuebaGP::Initialize);
    t.op("ShowAchievements", &PuebaGP::ShowAchievements);
    t.op("OpenSaveToCloud", &PuebaGP::OpenSaveToCloud);
    t.op("LoadDataFromCloud", &PuebaGP::LoadDataFromCloud);
}

// Stays null when there is no DataManager on this object; the methods that use it test for that.
void PuebaGP::awake() { dataManager = gameObject().getComponent<DataManager>(); }

// The key is a toggle: a press closes the open panel, and the next one opens a new panel.
void PuebaGP::update() {
    if (gameObject().destroying() || !world().system<ProgressPorts>().keyPressed(kAchievementsKey)) return;
    if (panelOpen()) world().destroy(*panel_);
    else ShowAchievements();
}

void PuebaGP::Initialize() {
    if (gameObject().destroying()) return;
    if (!platform) {
        platform = &world().system<GamesServices>();
        // The client belongs to the world and may already be initialized; its configuration and
        // debug setting are then left alone.
        if (!platform->initialized()) {
            platform->initialize(GamesConfiguration{true});
            platform->setDebugLog(debugLog);
        }
    }
    if (auto* splash = gameObject().getComponent<DevScreen>()) splash->startSequence("CountDown");
    if (signingIn_ || platform->signedIn()) return;  // one sign-in per run
    // Set before the call, so that requests made from now on are queued instead of dropped.
    signingIn_ = true;
    // The completion tests its Ref before the call, as this component may be gone by the time the
    // answer comes.
    platform->signIn([self = Ref<PuebaGP>(this)](bool success) {
        if (self) self->signInEnded(success);
    });
}

void PuebaGP::signInEnded(bool success) {
    signingIn_ = false;
    // Taking the list out empties it whatever the result, so nothing from a failed sign-in is left
    // over for later.
    std::vector<bool> waiting = std::exchange(waiting_, {});
    // A failed sign-in has logged why; the waiting requests go with it.
    if (success)
        for (bool saving : waiting) OpenSaveToCloud(saving);
}

void PuebaGP::OpenSaveToCloud(bool saving) {
    if (!platform || !platform->signedIn()) {
        // The same direction twice in a row adds nothing: a store builds its text when the saved
        // game opens, and a second fetch would read what the first one did.
        if (signingIn_ && (waiting_.empty() || waiting_.back() != saving)) waiting_.push_back(saving);
        return;
    }
    isSaving = saving;
    // The exchange marks a store as running and tells whether one already was. Three stores asked
    // during a running one thus lead to a single further store. Fetches skip this test and open at
    // once.
    if (saving && std::exchange(storing_, true)) {
        storeAgain_ = true;  // one store after the running one builds the latest text anyway
        return;
    }
    // The direction is captured by value, since isSaving may belong to a later request when the
    // completion runs.
    platform->open(save_name, DataSource::ReadCacheOrNetwork, ConflictResolutionStrategy::UseLongestPlaytime,
                   [self = Ref<PuebaGP>(this), saving](RequestStatus status, SavedGame meta) {
                       if (self) self->SavedGameOpen(saving, status, meta);
                   });
}

// Second step of both directions. For a store, each early return calls storeEnded first; without
// it storing_ would stay true and later stores would only be noted, never made.
void PuebaGP::SavedGameOpen(bool saving, RequestStatus status, const SavedGame& meta) {
    if (status != RequestStatus::Success) {  // the client has logged why
        if (saving) storeEnded();
        return;
    }
    if (!saving) {
        platform->read(meta, [self = Ref<PuebaGP>(this)](RequestStatus s, Bytes data) {
            if (self) self->ReadDataFromCloud(s, data);
        });
        return;
    }
    if (!dataManager) {
        logError("PuebaGP on \"" + gameObject().path() + "\": no DataManager beside it; nothing is stored");
        storeEnded();
        return;
    }
    // Built only now that the saved game is open, so changes made while it was opening are
    // included.
    std::string text = GetDataToStoreInCloud();
    // Copied before the commit call, because the text itself is moved into the completion, which
    // needs it for lastText_.
    Bytes bytes = asciiBytes(text);
    platform->commit(meta, std::move(bytes), SavedGameUpdate{},
                     [self = Ref<PuebaGP>(this), text = std::move(text)](RequestStatus s, SavedGame) {
                         if (self) self->SaveUpdate(s, text);
                     });
}

// A failed read leaves the game data as it is.
void PuebaGP::ReadDataFromCloud(RequestStatus status, const Bytes& data) {
    if (status == RequestStatus::Success) LoadDataFromCloud(std::string(data.begin(), data.end()));
}

// lastText_ changes only once the commit has succeeded, but the store ends either way.
void PuebaGP::SaveUpdate(RequestStatus status, const std::string& text) {
    if (status == RequestStatus::Success) lastText_ = text;
    storeEnded();
}

// storing_ must be cleared before the new request, or OpenSaveToCloud would take the finished
// store for a running one and merely set storeAgain_ again. A noted store is made even when the
// one before it failed.
void PuebaGP::storeEnded() {
    storing_ = false;
    if (std::exchange(storeAgain_, false)) OpenSaveToCloud(true);
}

std::string PuebaGP::GetDataToStoreInCloud() {
    PlayerData d;
    if (dataManager) {
        d.totalStars = dataManager->totalStars;
        d.music = dataManager->music;
        d.sfx = dataManager->sfx;
        for (const auto& level : dataManager->levels) {
            // An empty slot is written as a default record, so that entry i of the text still
            // belongs to level i.
            const ScriptableLevels record = level ? *level : ScriptableLevels{};
            d.levelStats.push_back(record.levelStats);
            d.minTimer.push_back(record.minTimer);
            d.secTimer.push_back(record.secTimer);
        }
    }
    std::string text = CloudText::write(d);
    logInfo("cloud save: " + text);
    return text;
}

// Everything that can refuse the text comes before the first write, so the progress is taken in or
// left untouched.
void PuebaGP::LoadDataFromCloud(std::string savedata) {
    const std::string source = "cloud: the saved game \"" + save_name + "\"";
    if (savedata.empty()) {
        logInfo(source + " holds no progress yet; nothing is taken");
        return;
    }
    std::string why;
    std::optional<PlayerData> d = CloudText::read(savedata, why);
    if (!d) {
        logWarning(source + " is not a cloud text: " + why + "; the progress is left as it is");
        return;
    }
    if (!dataManager) return;
    // Must run before the values are copied, as the assignments below take them without further
    // checks.
    for (const std::string& change : PlayerDataCodec::bringIntoRange(*d)) logWarning(source + ": " + change);
    auto& levels = dataManager->levels;
    // With 5 levels in the text and 8 in the game, the first 5 are overwritten and the last 3 keep
    // their progress.
    const std::size_t shared = std::min(levels.size(), d->levelStats.size());
    if (d->levelStats.size() != levels.size())
        logWarning(source + " holds " + std::to_string(d->levelStats.size()) + " levels and this game has " +
                   std::to_string(levels.size()) + ": the first " + std::to_string(shared) + " are taken");
    dataManager->totalStars = d->totalStars;
    dataManager->music = d->music;
    dataManager->sfx = d->sfx;
    // Assigns into the existing record rather than replacing the pointer, so whoever shares that
    // record sees the new values.
    for (std::size_t i = 0; i < shared; ++i)
        if (levels[i]) *levels[i] = ScriptableLevels{d->levelStats[i], d->minTimer[i], d->secTimer[i]};
    logInfo("cloud load: " + savedata);
    // Moved last, after the log line has used it. It keeps the text as received, not the values
    // brought into range.
    lastText_ = std::move(savedata);
}

void PuebaGP::ShowAchievements() {
    AchievementsPanel* panel = openPanel();
    if (!panel) return;
    // Shown before the request, so the player sees a panel while the answer is on its way.
    panel->Show(AchievementsPanel::State::Asking);
    if (!platform) {
        panel->Show(AchievementsPanel::State::SignedOut);
        return;
    }
    platform->loadAchievements([self = Ref<PuebaGP>(this)](RequestStatus s, std::vector<Achievement> list) {
        if (self) self->showAchievements(s, list);
    });
}

void PuebaGP::showAchievements(RequestStatus status, const std::vector<Achievement>& list) {
    // The panel is looked up again because it may have been closed while the request ran.
    AchievementsPanel* panel = panelOpen() ? panel_->getComponent<AchievementsPanel>() : nullptr;
    if (!panel) return;  // closed since
    if (status == RequestStatus::NotSignedIn) {
        panel->Show(AchievementsPanel::State::SignedOut);
        return;
    }
    const std::string id = GPGSIds::achievement_logged_in();
    auto it = std::find_if(list.begin(), list.end(), [&id](const Achievement& a) { return a.id == id; });
    // A failed request and an id missing from the list look the same to the player; only the
    // missing id is logged here.
    if (status != RequestStatus::Success || it == list.end()) {
        if (status == RequestStatus::Success)
            logWarning("achievements: \"" + id + "\" (services.json \"achievement_logged_in\") is not among \"achievementIds\"");
        panel->Show(AchievementsPanel::State::Unavailable);
        return;
    }
    panel->Show(it->earned ? AchievementsPanel::State::Earned : AchievementsPanel::State::NotEarned);
}

// A panel already marked for destruction counts as closed, so it is not reused.
bool PuebaGP::panelOpen() const { return panel_ && !panel_->destroying(); }

// Reuses the open panel if there is one. Returns null, with an error logged, when the template or
// its component is absent.
AchievementsPanel* PuebaGP::openPanel() {
    if (!panelOpen()) {
        if (!achievementsPanel.root) {
            logError("PuebaGP on \"" + gameObject().path() + "\": no achievementsPanel template to show");
            return nullptr;
        }
        panel_ = &world().instantiate(*achievementsPanel.root, {}, 0);
    }
    auto* panel = panel_->getComponent<AchievementsPanel>();
    if (!panel) logError("the achievementsPanel template has no AchievementsPanel component");
    return panel;
}

}  // namespace tl
