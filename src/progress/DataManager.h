#pragma once
// The game data: one object for the whole run of the game, kept alive across scene loads and
// found by the tag "DataManager". It holds the live progress (the total of stars and the shared
// level records), the volumes and the language choice, and writes and reads the save file
// "playerInfo.gd" in the per-user data directory. Every write is followed by a cloud save request,
// and a load that finds no file asks for the cloud copy (through the CloudSave beside it, if any).
//
// Callbacks: awake registers the first instance (a later one destroys its own object), finds the
// scene's language switcher and, on the game data marked `menu`, chooses the language from the
// system's; start applies the volumes to the mixer; update reads the development keys N (save)
// and M (load).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "progress/CloudSave.h"
#include "progress/PlayerData.h"
#include "progress/ScriptableLevels.h"

namespace tl {

class LanguageManager;

class DataManager : public Component {
public:
    static constexpr const char* kSaveFileName = "playerInfo.gd";

    /// The registered game data of this world; nullptr until the first one is created.
    static DataManager* dataManager(World& w);

    int totalStars = 0;                                      // stars over all levels
    std::vector<std::shared_ptr<ScriptableLevels>> levels;   // entry i: scene number i + 2; scene data
    PlayerData playerData;                                   // the save record as of the last save or load
    bool spanish = false;
    bool english = true;
    bool menu = false;                                       // scene data: apply the start-language rule
    float music = 1;                                         // slider value, 1 = 0 dB
    float sfx = 1;
    Ref<GameObject> musicSlider, sfxSlider;                  // the open settings panel's sliders, found by tag
    Ref<GameObject> settingsPanel;
    Ref<LanguageManager> languageManager;                    // the scene's switcher, found on creation
    Ref<CloudSave> googlePlay;                               // the cloud-save component beside this one

    void awake() override;
    void start() override;
    void update() override;

    /// Writes the progress to the save file, then asks for a cloud save.
    void Save();
    /// Reads the save file (or, when it is missing or refused, its backup) into the game data;
    /// without either, clears the progress and asks for the cloud copy. A refused file changes nothing.
    void Load();
    /// Writes a cleared save file, asks for a cloud save, then loads it.
    void Reset();
    /// Development: true fills every level with a full result and saves; false asks for the cloud copy.
    void Test(bool xd);
    /// A scene's settings set-up: finds the volume sliders and their panel, loads the save file
    /// into them, and closes the panel again.
    void LoadSettingsPanel();
    /// Sets the mixer's "Music" from music, and "SFX" from sfx (mixerDecibels of the volume).
    void SetMusic();
    void SetSFX();
    /// Chooses Spanish when the system language is Spanish, else English; does nothing when no
    /// language switcher was found on creation.
    void StartLanguage();
    /// Spanish when the system language is Spanish, else English, switcher or not: for the game
    /// data the app makes before a game that skips the splash, when no scene is there yet.
    void chooseSystemLanguage();

    /// A slider value in decibels: 20 log10(v), no clamp (0 gives minus infinity).
    static float toDecibels(float v);
    /// What the mixer is given for a volume: toDecibels, but never below silence (-80 dB), so
    /// that a volume of 0, or a bad one, reaches the mixer as silence and not as -inf or NaN.
    static float mixerDecibels(float v);
    /// Where the save file is; empty when there is no per-user data directory.
    static std::string savePath();

    static void describe(TypeBuilder<DataManager>& t);

private:
    void extendRecord();
    bool writeRecord();
    void takeRecord(PlayerData record);
    void clearProgress();
    void showVolume(const char* tag, Ref<GameObject>& slider, float value);
    void showLanguageButtons();
    void requestCloud(bool saving);
};

}  // namespace tl
