/*
 * Answers the menu page's buttons and sliders. Panel handlers switch objects on or off with a
 * sound, two sequences wait for animations before they act, and the volume, language, reset and
 * save operations go through the game data. That data, the language switcher and the audio source
 * are cached in references and looked up again when found empty. Slider changes stay in memory
 * until the settings panel closes or a level is loaded, as both of these save.
 */
#include "menus/StartMenu.h"

#include <algorithm>
#include <cctype>

#include "menus/MenuVolumes.h"
#include "platform/core/Log.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/services/Application.h"
#include "platform/services/Browser.h"
#include "platform/services/GameConfig.h"
#include "progress/DataManager.h"
#include "progress/LanguageManager.h"

namespace tl {

void StartMenu::describe(TypeBuilder<StartMenu>& t) {
    t.field("levelsPanel", &StartMenu::levelsPanel)
        .field("settingsPanel", &StartMenu::settingsPanel)
        .field("confirmButton", &StartMenu::confirmButton)
        .field("creditsPanel", &StartMenu::creditsPanel)
        .field("fadePrin", &StartMenu::fadePrin)
        .field("fadeLV", &StartMenu::fadeLV)
        .field("levelsPanelOn", &StartMenu::levelsPanelOn)
        .field("settingsPanelOn", &StartMenu::settingsPanelOn)
        .field("spanishButton", &StartMenu::spanishButton)
        .field("englishButton", &StartMenu::englishButton)
        .field("spanishTick", &StartMenu::spanishTick)
        .field("englishTick", &StartMenu::englishTick)
        .field("clips", &StartMenu::clips)
        .field("blackCircle", &StartMenu::blackCircle)
        .field("cam", &StartMenu::cam)
        .field("ps", &StartMenu::ps)
        .field("ps2", &StartMenu::ps2)
        .field("postPro", &StartMenu::postPro);
    t.op("LevelsPanel", &StartMenu::LevelsPanel)
        .op("LVPanel", &StartMenu::LVPanel)
        .op("LoadLevel", &StartMenu::LoadLevel)
        .op("TransitionToLevel", &StartMenu::TransitionToLevel)
        .op("SettingsPanel", &StartMenu::SettingsPanel)
        .op("SetMusic", &StartMenu::SetMusic)
        .op("SetSFX", &StartMenu::SetSFX)
        .op("ChangeLanguage", &StartMenu::ChangeLanguage)
        .op("ResetStats", &StartMenu::ResetStats)
        .op("TestButtons", &StartMenu::TestButtons)
        .op("ExitButton", &StartMenu::ExitButton)
        .op("ExitGame", &StartMenu::ExitGame)
        .op("CreditsButton", &StartMenu::CreditsButton)
        .op("CreditsButtonExit", &StartMenu::CreditsButtonExit)
        .op("Instagram", &StartMenu::Instagram)
        .op("Twitter", &StartMenu::Twitter)
        .op("LinkedIn", &StartMenu::LinkedIn)
        .op("UpdateApp", &StartMenu::UpdateApp);
}

namespace {

// An empty reference or an object without an animator is passed over, so a panel still switches
// when its fade is absent.
void trigger(const Ref<GameObject>& o, std::string_view name) {
    if (!o) return;
    if (auto* a = o->getComponent<Animator>()) a->setTrigger(name);
}

void show(const Ref<GameObject>& o, bool shown) {
    if (o) o->setActive(shown);
}

}  // namespace

void StartMenu::start() {
    // gameData() searches only when the reference is empty, so clearing it forces a fresh search
    // by tag.
    dataManager_ = nullptr;
    gameData(world(), dataManager_);
    source_ = Ref<AudioSource>(gameObject().getComponent<AudioSource>());
    if (GameObject* l = world().findWithTag("LanguageManager"))
        languageManager_ = Ref<LanguageManager>(l->getComponent<LanguageManager>());
    particles(true);
}

// Looks for the audio source again if start() has not found it. An index past the list or an empty
// slot stays silent; the index must not be negative, since only the upper bound is checked.
void StartMenu::play(int clip) {
    if (!source_) source_ = Ref<AudioSource>(gameObject().getComponent<AudioSource>());
    if (!source_ || clip >= static_cast<int>(clips.size()) || !clips[static_cast<std::size_t>(clip)]) return;
    source_->setClip(clips[static_cast<std::size_t>(clip)]);
    source_->play();
}

void StartMenu::particles(bool on) {
    for (ParticleEmitter* p : {ps.get(), ps2.get()}) {
        if (!p) continue;
        if (on) p->Play();
        else p->Stop();
    }
}

void StartMenu::LevelsPanel() { startSequence(LVPanel()); }

// Sound, particles and the first fade come at once, the panel itself half a second later. Opening
// fades fadePrin and then shows the panel; closing fades fadeLV, then sends "desfade" to fadePrin
// and hides the panel. levelsPanelOn changes only after the wait, together with the panel.
Sequence StartMenu::LVPanel() {
    const bool closing = levelsPanelOn;  // read once: a second press within the wait goes the same way
    if (closing) {
        play(0);
        particles(true);
        trigger(fadeLV, "fade");
    } else {
        play(1);
        particles(false);
        trigger(fadePrin, "fade");
    }
    co_await waitSeconds(0.5f);
    if (closing) {
        trigger(fadePrin, "desfade");
        show(levelsPanel, false);
        levelsPanelOn = false;
        if (postPro) postPro->setEnabled(true);
    } else {
        show(levelsPanel, true);
        levelsPanelOn = true;
        if (postPro) postPro->setEnabled(false);
    }
}

// Saves before the transition starts, so the menu's changes are stored before the scene is left.
void StartMenu::LoadLevel(int level) {
    if (DataManager* d = gameData(world(), dataManager_)) d->Save();
    startSequence(TransitionToLevel(level));
}

Sequence StartMenu::TransitionToLevel(int level) {
    trigger(blackCircle, "Activar");
    trigger(cam, "Activar");
    // Gives the two animations started above two seconds to play before the scene is replaced.
    co_await waitSeconds(2);
    world().scenes().load(level);
}

// Opening loads the stored data and closing saves it, so volumes changed in between by setVolume()
// reach the file here. Both steps are skipped without game data, but the panel still switches.
void StartMenu::SettingsPanel() {
    DataManager* d = gameData(world(), dataManager_);
    if (settingsPanelOn) {
        show(settingsPanel, false);
        if (d) d->Save();
        settingsPanelOn = false;
        play(0);
    } else {
        show(settingsPanel, true);
        if (d) d->Load();
        settingsPanelOn = true;
        play(1);
    }
}

void StartMenu::SetMusic(float volume) { setVolume(world(), dataManager_, "Music", volume); }

void StartMenu::SetSFX(float volume) { setVolume(world(), dataManager_, "SFX", volume); }

// Flips the language using the spanish flag alone, so the two flags end up opposite whatever they
// held before. With spanish true, english becomes true, the English button is disabled with its
// tick shown, and the Spanish button can be pressed.
void StartMenu::ChangeLanguage() {
    dataManager_ = nullptr;
    DataManager* d = gameData(world(), dataManager_);
    if (!d) return;
    const bool toEnglish = d->spanish;
    d->english = toEnglish;
    d->spanish = !toEnglish;
    if (englishButton) englishButton->interactable = !toEnglish;
    if (spanishButton) spanishButton->interactable = toEnglish;
    if (englishTick) englishTick->setEnabled(toEnglish);
    if (spanishTick) spanishTick->setEnabled(!toEnglish);
    // Needed when the button is pressed before start() has run or when start() found no switcher.
    if (!languageManager_)
        if (GameObject* l = world().findWithTag("LanguageManager"))
            languageManager_ = Ref<LanguageManager>(l->getComponent<LanguageManager>());
    // Comes last, once the game data holds the new language.
    if (languageManager_) languageManager_->ChangeLanguage();
}

void StartMenu::ResetStats() {
    if (DataManager* d = gameData(world(), dataManager_)) d->Reset();
}

void StartMenu::TestButtons(bool test) {
    if (DataManager* d = gameData(world(), dataManager_)) d->Test(test);
}

void StartMenu::ExitButton() {
    play(0);
    show(confirmButton, true);
}

// The button passes its choice as a number: 1 closes the confirmation, 0 quits, and other values
// do nothing.
void StartMenu::ExitGame(int exit) {
    if (exit == 1) show(confirmButton, false);
    else if (exit == 0) world().system<Application>().quit();
}

void StartMenu::CreditsButton() {
    show(creditsPanel, true);
    play(1);
}

void StartMenu::CreditsButtonExit() {
    show(creditsPanel, false);
    play(0);
}

// Joins the configured host and the path as they stand, so callers pass a path that begins with a
// slash. A missing host logs a warning and opens nothing.
void StartMenu::openPage(const char* hostKey, const std::string& pathAndQuery) {
    const std::string host = GameConfig::get(hostKey);
    if (host.empty()) return logWarning(std::string("no address for the page: ") + hostKey + " is not configured");
    world().system<Browser>().open(host + pathAndQuery);
}

void StartMenu::Instagram() { openPage("services.instagramHost", "/tesmorra/?hl=es"); }

void StartMenu::Twitter() { openPage("services.twitterHost", "/Tesmorra"); }

void StartMenu::LinkedIn() { openPage("services.linkedinHost", "/company/tesmorra/"); }

void StartMenu::UpdateApp() {
    // A reverse-domain identifier: letters, digits, dots and underscores, nothing that could end the query.
    const std::string id = GameConfig::get("services.packageId");
    // The empty check is needed because all_of is true for an empty range. "org.demo_app" passes,
    // while "org.demo&x" fails on the ampersand.
    const bool plain = !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        // isalnum is undefined for negative values, which a plain char can hold, hence the cast.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_';
    });
    if (!plain) return logWarning("services.packageId is not a package identifier: \"" + id + "\"");
    openPage("services.storeHost", "/store/apps/details?id=" + id);
}

}  // namespace tl
