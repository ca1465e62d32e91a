/*
 * Keeps the live progress, the save record and the save file in step. Save copies the live values
 * into playerData and writes it; Load reads the file, and takeRecord spreads it over the live
 * values, the open sliders and the mixer. The first instance registers itself for its world in
 * awake, and a later copy, marked for destruction, skips start and update. The cloud component is
 * asked to store after a save or reset, and to fetch when a load finds nothing or Test asks for
 * it.
 */
#include "progress/DataManager.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Decibels.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/AppPaths.h"
#include "platform/services/SystemLanguage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "progress/LanguageManager.h"
#include "progress/ProgressPorts.h"
#include "progress/SaveFile.h"

namespace tl {

namespace {

/// The world's registered game data: one per world, so that tests and tools may run several.
struct Registration : System {
    explicit Registration(World&) {}
    Ref<DataManager> instance;
};

/// Logs what a read found wrong: a refused file, the backup taken instead, values brought into range.
void report(const SaveFile& file, const SaveFile::ReadResult& read) {
    const std::string backup = "the backup \"" + file.backupPath() + "\"";
    // An empty error with the backup loaded means the file was merely missing, which is a warning;
    // a refused file is an error.
    if (read.fromBackup) {
        if (read.error.empty()) logWarning("there is no save file \"" + file.path() + "\"; loaded " + backup + " instead");
        else logError(read.error + "; loaded " + backup + " instead");
    } else {
        if (read.status == SaveFile::Status::Unreadable) logError(read.error + "; the progress in memory is kept");
        if (!read.backupError.empty()) logError(read.backupError);
    }
    const std::string source = read.fromBackup ? backup : "the save file \"" + file.path() + "\"";
    for (const std::string& change : read.repairs) logWarning(source + ": " + change);
}

}  // namespace

DataManager* DataManager::dataManager(World& w) { return w.system<Registration>().instance.get(); }

std::string DataManager::savePath() { return AppPaths::dataFile(kSaveFileName); }

float DataManager::toDecibels(float v) { return 20.0f * std::log10(v); }

float DataManager::mixerDecibels(float v) {
    // A volume of 0.5 gives about -6 dB; 0.00001 gives -100 dB and is raised to the floor.
    const float dB = toDecibels(v);
    return dB > kSilentDecibels ? dB : kSilentDecibels;  // NaN compares false: silence too
}

void DataManager::awake() {
    auto& reg = world().system<Registration>();
    // A registered instance whose object is already being destroyed does not count, so a new one
    // can take its place.
    const bool taken = reg.instance && reg.instance.get() != this && !reg.instance->gameObject().destroying();
    if (taken) {
        world().destroy(gameObject());  // the first game data stays the only one
        return;
    }
    world().keepAlive(gameObject());
    reg.instance = this;
    googlePlay = gameObject().getComponent<CloudSave>();
    // Looked up before StartLanguage, which does nothing without a switcher.
    GameObject* switcher = world().findWithTag("LanguageManager");
    languageManager = switcher ? switcher->getComponent<LanguageManager>() : nullptr;
    if (menu) StartLanguage();
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (!levels[i])
            logError("DataManager on \"" + gameObject().path() + "\": levels[" + std::to_string(i) +
                     "] names no level record; that level's progress is neither saved nor loaded");
}

void DataManager::start() {
    if (gameObject().destroying()) return;  // a copy that is going away must not touch the mixer
    SetMusic();
    SetSFX();
}

void DataManager::update() {
    if (gameObject().destroying()) return;
    const auto& ports = world().system<ProgressPorts>();
    if (ports.keyPressed("N")) Save();
    if (ports.keyPressed("M")) Load();
}

void DataManager::Save() {
    playerData.totalStars = totalStars;
    playerData.music = music;
    playerData.sfx = sfx;
    // Must come before the loop: it makes the lists at least as long as levels, so that index i
    // exists.
    extendRecord();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // A null level leaves the entry from the last save or load in the record.
        if (!levels[i]) continue;
        playerData.levelStats[i] = levels[i]->levelStats;
        playerData.minTimer[i] = levels[i]->minTimer;
        playerData.secTimer[i] = levels[i]->secTimer;
    }
    writeRecord();
    // Asked for even when the file could not be written.
    requestCloud(true);
}

void DataManager::Load() {
    const SaveFile file(savePath());
    SaveFile::ReadResult read = file.read();
    report(file, read);
    switch (read.status) {
        case SaveFile::Status::Loaded:
            takeRecord(std::move(read.data));
            return;
        case SaveFile::Status::Missing:
            // Clears the stars and the level records, but not the volumes or playerData.
            clearProgress();
            requestCloud(false);
            return;
        case SaveFile::Status::Unreadable:
            // Nothing is taken; the next save sets the file aside before it writes.
            return;
    }
}

// Works on the record, not on the live values; Load at the end brings those, the sliders and the
// mixer in line from the file.
void DataManager::Reset() {
    playerData.totalStars = 0;
    playerData.music = 1;
    playerData.sfx = 1;
    extendRecord();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        playerData.levelStats[i] = 0;
        playerData.minTimer[i] = 0;
        playerData.secTimer[i] = 0;
    }
    writeRecord();
    requestCloud(true);
    Load();
}

void DataManager::Test(bool xd) {
    if (!xd) {
        requestCloud(false);
        return;
    }
    totalStars = 30;  // fixed, whatever the number of levels
    // Assigned through the pointer: the records are shared, so other holders see the new values.
    for (auto& level : levels)
        if (level) *level = ScriptableLevels{3, 2, 10.0f};
    Save();
}

void DataManager::SetMusic() { world().system<ProgressPorts>().setMixer("Music", mixerDecibels(music)); }

void DataManager::SetSFX() { world().system<ProgressPorts>().setMixer("SFX", mixerDecibels(sfx)); }

void DataManager::StartLanguage() {
    if (!languageManager) return;
    chooseSystemLanguage();
}

void DataManager::chooseSystemLanguage() {
    // Sets both flags, so that exactly one is true afterwards, whatever they were.
    spanish = SystemLanguage::language() == "es";
    english = !spanish;
}

// Gives the three lists one common length, the greatest of theirs and of levels. With 6 levels and
// lists of 4 they grow to 6; with lists of 8 they stay at 8, so that results of levels this game
// does not have are not lost.
void DataManager::extendRecord() {
    // The three lists grow together with zero entries; surplus entries stay as they are.
    std::size_t n = std::max({levels.size(), playerData.levelStats.size(), playerData.minTimer.size(),
                              playerData.secTimer.size()});
    playerData.levelStats.resize(n, 0);
    playerData.minTimer.resize(n, 0);
    playerData.secTimer.resize(n, 0.0f);
}

bool DataManager::writeRecord() {
    const std::string path = savePath();
    // The message when path is empty, for then write is not called.
    std::string error = "no per-user data directory";
    if (path.empty() || !SaveFile(path).write(playerData, error)) {
        logError("the progress was not saved: " + error);
        return false;
    }
    return true;
}

void DataManager::LoadSettingsPanel() {
    musicSlider = world().findWithTag("MusicSlider");
    sfxSlider = world().findWithTag("SfxSlider");
    // The panel is taken to be two levels above the slider.
    if (musicSlider && musicSlider->parent()) settingsPanel = musicSlider->parent()->parent();
    if (musicSlider && settingsPanel && world().scenes().active().number == 1) showLanguageButtons();
    // Runs while the panel is still open, so that showVolume can find the sliders by tag and set
    // them; after setActive(false) it would skip them.
    Load();
    // Both are tested because settingsPanel may still name the panel of an earlier call.
    if (musicSlider && settingsPanel) settingsPanel->setActive(false);
    musicSlider = nullptr;
    sfxSlider = nullptr;
}

namespace {

/// A field of a component found by type name, if it has that name and C++ type.
template <class T>
T* fieldOf(Component& c, std::string_view name) {
    const FieldInfo* f = c.type() ? c.type()->field(name) : nullptr;
    // The field type is compared by address, so the cast is made only when the field was
    // registered with exactly T.
    return f && f->type == &fieldType<T>() ? static_cast<T*>(f->address(c)) : nullptr;
}

}  // namespace

// Needs settingsPanel to be set. The language in use gets the tick and a dead button, the other
// one a live button: with spanish set, englishButton can be pressed and spanishTick shows.
void DataManager::showLanguageButtons() {
    // The menu's component is reached by name, so that the game data does not depend on the menu.
    for (const auto& c : settingsPanel->components()) {
        if (!c->type() || c->type()->name != "StartMenu") continue;
        auto button = [&](const char* name, bool interactable) {
            if (auto* b = fieldOf<Ref<ui::Button>>(*c, name); b && *b) (*b)->interactable = interactable;
        };
        auto tick = [&](const char* name, bool shown) {
            if (auto* i = fieldOf<Ref<ui::Image>>(*c, name); i && *i) (*i)->setEnabled(shown);
        };
        button("englishButton", spanish);
        button("spanishButton", !spanish);
        tick("englishTick", !spanish);
        tick("spanishTick", spanish);
        return;
    }
}

// Replaces the whole record first and then copies from it. The three lists must be equally long,
// since the length of levelStats alone bounds the loop over all of them.
void DataManager::takeRecord(PlayerData record) {
    playerData = std::move(record);
    totalStars = playerData.totalStars;
    music = playerData.music;
    sfx = playerData.sfx;
    showVolume("MusicSlider", musicSlider, music);
    showVolume("SfxSlider", sfxSlider, sfx);
    SetMusic();
    SetSFX();
    // A shorter record leaves the later levels as they are; a longer one's surplus is ignored.
    const std::size_t n = std::min(levels.size(), playerData.levelStats.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (!levels[i]) continue;
        levels[i]->levelStats = playerData.levelStats[i];
        levels[i]->minTimer = playerData.minTimer[i];
        levels[i]->secTimer = playerData.secTimer[i];
    }
}

void DataManager::clearProgress() {
    totalStars = 0;
    for (auto& level : levels)
        if (level) *level = ScriptableLevels{};
}

void DataManager::showVolume(const char* tag, Ref<GameObject>& slider, float value) {
    // Not found (the settings panel is closed): the slider step is skipped.
    GameObject* found = world().findWithTag(tag);
    if (!found) return;
    slider = found;
    world().system<ProgressPorts>().setSlider(*found, value);
}

void DataManager::requestCloud(bool saving) {
    if (!googlePlay) googlePlay = gameObject().getComponent<CloudSave>();  // added after our creation
    if (googlePlay) googlePlay->OpenSaveToCloud(saving);
}

// playerData, the sliders, languageManager and googlePlay are left out: they are filled at run
// time.
void DataManager::describe(TypeBuilder<DataManager>& t) {
    t.field("totalStars", &DataManager::totalStars);
    t.field("levels", &DataManager::levels);
    t.field("spanish", &DataManager::spanish);
    t.field("english", &DataManager::english);
    t.field("menu", &DataManager::menu);
    t.field("music", &DataManager::music);
    t.field("sfx", &DataManager::sfx);
    t.field("settingsPanel", &DataManager::settingsPanel);
    t.op("Save", &DataManager::Save);
    t.op("Load", &DataManager::Load);
    t.op("Reset", &DataManager::Reset);
    t.op("Test", &DataManager::Test);
    t.op("LoadSettingsPanel", &DataManager::LoadSettingsPanel);
    t.op("SetMusic", &DataManager::SetMusic);
    t.op("SetSFX", &DataManager::SetSFX);
    t.op("StartLanguage", &DataManager::StartLanguage);
}

}  // namespace tl
