#pragma once
// The cloud copy of the progress: the saved game "SaveGame" with the games service, holding the
// cloud text (CloudText.h). It sits on the game-data object beside DataManager and lives as long.
// Initialize sets the client up and starts the one sign-in of the run; from then on every store
// (after each save) and fetch (a load that finds no save file) opens the saved game and commits
// or reads it. Each completion acts on the direction of its own request and on the game data as
// it is when the completion runs.
//
// A request asked while the sign-in is still under way waits for it: made, in order, once the
// sign-in succeeds, dropped when it fails. Before Initialize and after a failed sign-in a
// request does nothing. A fetched text that is not a cloud text changes nothing.
//
// Callbacks: awake takes the DataManager beside it; update opens or closes the achievements
// panel on the key G. Completions run on the main thread, in the frame loop.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/services/GamesServices.h"
#include "progress/CloudSave.h"

namespace tl {

class AchievementsPanel;
class DataManager;

class PuebaGP : public CloudSave {
public:
    static constexpr const char* kAchievementsKey = "G";

    GamesServices* platform = nullptr;  // the world's client, once Initialize has set it up
    Ref<DataManager> dataManager;       // the game data beside this component
    bool isSaving = false;              // the direction of the latest request
    std::string save_name = "SaveGame";
    Template achievementsPanel;  // scene data: the panel ShowAchievements opens
    bool debugLog = false;       // scene data: the client logs each request with its status

    void awake() override;
    void update() override;

    /// Sets the client up with saved games, starts the splash's CountDown on the DevScreen beside
    /// this component (if there is one) and signs the player in. Once per run.
    void Initialize();
    /// Opens the achievements panel in the running scene and asks the games service what is earned.
    void ShowAchievements();
    /// true: store the progress as the saved game; false: fetch it into the game data.
    void OpenSaveToCloud(bool saving) override;
    /// The cloud text of the game data as it is now; written to the log.
    std::string GetDataToStoreInCloud();
    /// Puts a cloud text's values into the game data, or nothing when it is not a cloud text.
    void LoadDataFromCloud(std::string savedata);

    // Completions of the client's requests.
    void SavedGameOpen(bool saving, RequestStatus status, const SavedGame& meta);
    void ReadDataFromCloud(RequestStatus status, const Bytes& data);
    void SaveUpdate(RequestStatus status, const std::string& text);

    /// The last cloud text stored or taken in; nullopt before the first.
    const std::optional<std::string>& lastText() const { return lastText_; }

    static void describe(TypeBuilder<PuebaGP>& t);

private:
    void signInEnded(bool success);
    void storeEnded();
    void showAchievements(RequestStatus status, const std::vector<Achievement>& list);
    bool panelOpen() const;
    AchievementsPanel* openPanel();

    bool signingIn_ = false;
    std::vector<bool> waiting_;  // directions asked during the sign-in, oldest first
    std::optional<std::string> lastText_;
    Ref<GameObject> panel_;
    // A store opens the saved game and commits on what it read; a second one opened meanwhile
    // would commit on a version the first replaced, so it waits for the first to end.
    bool storing_ = false;
    bool storeAgain_ = false;
};

}  // namespace tl
