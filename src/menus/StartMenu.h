#pragma once
// The menu scene's buttons: the level panel behind its fades, the closing circle into a level,
// the settings panel with the volumes and the language, reset, credits, the exit confirmation
// and the outside pages. It sits on the settings panel object (the settings set-up reaches its
// language buttons there), so every reference it finds itself is looked up again when an
// operation needs it: the panel may still be closed when the first button is pressed.
//
// Callbacks: start finds the game data, the audio source and the language switcher and starts
// the page's particles; everything else runs from button and slider events.
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/ScreenEffects.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace tl {

class DataManager;
class LanguageManager;

class StartMenu : public Component {
public:
    Ref<GameObject> levelsPanel, settingsPanel, confirmButton, creditsPanel;
    Ref<GameObject> fadePrin, fadeLV;     // objects with an animator: "fade" / "desfade"
    bool levelsPanelOn = false;
    bool settingsPanelOn = false;
    Ref<ui::Button> spanishButton, englishButton;
    Ref<ui::Image> spanishTick, englishTick;
    std::vector<std::shared_ptr<const AudioClip>> clips;  // 0 the closing sound, 1 the opening sound
    Ref<GameObject> blackCircle, cam;     // animators that take "Activar" before a level loads
    Ref<ParticleEmitter> ps, ps2;
    Ref<ScreenEffects> postPro;           // the page's screen effects, off behind the level panel

    void start() override;

    void LevelsPanel();
    Sequence LVPanel();
    void LoadLevel(int level);
    Sequence TransitionToLevel(int level);
    void SettingsPanel();
    void SetMusic(float volume);
    void SetSFX(float volume);
    void ChangeLanguage();
    void ResetStats();
    void TestButtons(bool test);
    void ExitButton();
    void ExitGame(int exit);
    void CreditsButton();
    void CreditsButtonExit();
    void Instagram();
    void Twitter();
    void LinkedIn();
    void UpdateApp();

    static void describe(TypeBuilder<StartMenu>& t);

private:
    void play(int clip);
    void particles(bool on);
    void openPage(const char* hostKey, const std::string& pathAndQuery);
    Ref<DataManager> dataManager_;
    Ref<LanguageManager> languageManager_;
    Ref<AudioSource> source_;
};

}  // namespace tl
