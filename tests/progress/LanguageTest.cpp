// The language: chosen once from the desktop's preferred locales, shown by each scene's switcher,
// and set on the menu's language buttons by the settings set-up.
#include <stdlib.h>

#include <cmath>

#include "platform/services/SystemLanguage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTypes.h"
#include "progress/LanguageManager.h"
#include "progress/ProgressFixture.h"

namespace tl::test {
namespace {

/// Sets the locale variables for the test and puts back what was there.
class LocaleVariables {
public:
    // Only variables that are set get saved. One that was unset has no entry, and so is unset
    // again after the destructor. The clearing comes last, because it would wipe the values being
    // saved.
    LocaleVariables() {
        for (const char* name : kNames)
            if (const char* v = ::getenv(name)) saved_.emplace_back(name, v);
        clear();
    }
    // Clears first, so that a variable the test set but the environment never had does not stay
    // behind. Restoring alone would miss it, as it has no saved entry.
    ~LocaleVariables() {
        clear();
        for (auto& [name, value] : saved_) ::setenv(name.c_str(), value.c_str(), 1);
    }
    // A copy would hold the same saved values and write them back a second time, perhaps in the
    // middle of another test.
    LocaleVariables(const LocaleVariables&) = delete;
    LocaleVariables& operator=(const LocaleVariables&) = delete;
    void set(const char* name, const char* value) { ::setenv(name, value, 1); }
    void clear() {
        for (const char* name : kNames) ::unsetenv(name);
    }

private:
    // Saving, clearing and restoring all walk this list, so a variable given to set() must be in
    // it; otherwise its value would leak into later tests.
    static constexpr const char* kNames[] = {"LANG", "LANGUAGE", "LC_ALL"};
    std::vector<std::pair<std::string, std::string>> saved_;
};

/// Stands in for the menu's component: the language controls the settings set-up reaches by name.
class StartMenu : public Component {
public:
    Ref<ui::Button> englishButton, spanishButton;
    Ref<ui::Image> englishTick, spanishTick;
    static void describe(TypeBuilder<StartMenu>& t) {
        t.field("englishButton", &StartMenu::englishButton)
            .field("spanishButton", &StartMenu::spanishButton)
            .field("englishTick", &StartMenu::englishTick)
            .field("spanishTick", &StartMenu::spanishTick);
    }
};

// The locale member is built before a test body runs, so every test here starts with the three
// locale variables unset, whatever the desktop running it prefers.
class LanguageTest : public ProgressTest {
protected:
    LocaleVariables locale;

    LanguageTest() {
        registerUiTypes();
        TL_REGISTER(StartMenu);
    }
    ~LanguageTest() override { SystemLanguage::setOverride(""); }

    /// A scene switcher with one label and one object per language.
    LanguageManager& makeSwitcher() {
        GameObject& o = world.createObject("Language");
        o.setTag("LanguageManager");
        auto& lm = o.addComponent<LanguageManager>();
        lm.englishTexts.emplace_back(&world.createObject("TitleEn").addComponent<ui::Text>());
        lm.spanishTexts.emplace_back(&world.createObject("TitleEs").addComponent<ui::Text>());
        lm.english.emplace_back(&world.createObject("HintEn"));
        lm.spanish.emplace_back(&world.createObject("HintEs"));
        return lm;
    }
    /// Game data marked `menu` created in a scene with a switcher, as at a game start.
    DataManager& startGame() {
        // This batch outlives the one inside makeGameData, so the objects wake only when startGame
        // returns, with `menu` already set. The switcher is made before the game data so that it
        // is awake when the game data looks for it.
        World::Batch batch(world);
        makeSwitcher();
        DataManager& dm = makeGameData(0);
        dm.menu = true;
        return dm;
    }
    // Looks at the first label and the first object only, which is enough for makeSwitcher's one
    // of each; on a switcher with empty lists the indexing would be invalid.
    static bool showsEnglish(const LanguageManager& lm) {
        return lm.englishTexts[0]->enabled() && lm.english[0]->activeSelf();
    }
    static bool showsSpanish(const LanguageManager& lm) {
        return lm.spanishTexts[0]->enabled() && lm.spanish[0]->activeSelf();
    }
};

// Spanish is chosen for any es locale, with or without a country's encoding suffix: es_ES.UTF-8
// and es_MX both count. For LANGUAGE, a list split by colons, the first entry decides, so es_AR:en
// is Spanish. German, C.UTF-8 and no locale at all fall to English.
TEST_F(LanguageTest, TheStartLanguageFollowsTheDesktopsFirstLocale) {
    struct Case {
        const char* variable;
        const char* value;
        bool spanish;
    } cases[] = {
        {"LANG", "es_ES.UTF-8", true}, {"LANG", "es_MX", true},    {"LANG", "en_GB.UTF-8", false},
        {"LANG", "de_DE", false},      {nullptr, nullptr, false},  {"LANGUAGE", "es_AR:en", true},
        {"LANG", "C.UTF-8", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "no locale");
        // Without this, LANG=de_DE from an earlier case would still be set when the LANGUAGE case
        // runs.
        locale.clear();
        if (c.variable) locale.set(c.variable, c.value);
        DataManager* dm = nullptr;
        GameObject* switcher = nullptr;
        {
            // The switcher comes first: a creation callback sees only the objects woken before it.
            World::Batch batch(world);
            switcher = &world.createObject("Language");
            switcher->setTag("LanguageManager");
            switcher->addComponent<LanguageManager>();
            dm = &makeGameData(0);
            dm->menu = true;
            dm->spanish = !c.spanish;  // the rule sets both flags, whatever they were
            dm->english = c.spanish;
        }
        EXPECT_EQ(dm->spanish, c.spanish);
        EXPECT_EQ(dm->english, !c.spanish);
        // The next case makes objects with the same tags, so this pair is destroyed and the frame
        // ended first; a lookup by tag could otherwise meet the old switcher.
        world.destroy(dm->gameObject());
        world.destroy(*switcher);
        world.endFrame();
    }
}

TEST_F(LanguageTest, LcAllOutranksLangAndTheCommandLineOutranksBoth) {
    // The two variables disagree on purpose: the answer es can come only from LC_ALL, and the en
    // that follows only from the override.
    locale.set("LANG", "en_GB.UTF-8");
    locale.set("LC_ALL", "es_ES.UTF-8");
    EXPECT_EQ(SystemLanguage::language(), "es");
    SystemLanguage::setOverride("en");
    EXPECT_EQ(SystemLanguage::language(), "en");
    SystemLanguage::setOverride("");
    locale.set("LC_ALL", "C");  // names no language: the next variable decides
    EXPECT_EQ(SystemLanguage::language(), "en");
}

TEST_F(LanguageTest, TheSwitcherShowsTheChosenLanguageAtStart) {
    locale.set("LANG", "es_ES.UTF-8");
    startGame();
    auto& lm = *world.findWithTag("LanguageManager")->getComponent<LanguageManager>();
    // The labels are checked after one frame, not straight after creation, because the switcher
    // applies the language when it starts.
    world.step(1.0f / 60);
    EXPECT_TRUE(showsSpanish(lm));
    EXPECT_FALSE(lm.englishTexts[0]->enabled());
    EXPECT_FALSE(lm.english[0]->activeSelf());
}

TEST_F(LanguageTest, BothFlagsShowEnglishAndNeitherChangesNothing) {
    DataManager& dm = startGame();
    auto& lm = *world.findWithTag("LanguageManager")->getComponent<LanguageManager>();
    world.step(1.0f / 60);
    // English wins when both flags are set, so the two languages are never shown on top of each
    // other.
    dm.english = dm.spanish = true;
    lm.ChangeLanguage();
    EXPECT_TRUE(showsEnglish(lm));
    EXPECT_FALSE(showsSpanish(lm));
    dm.english = dm.spanish = false;
    // Turned on by hand while English is showing, a mix that neither language would produce. If
    // ChangeLanguage did anything with both flags off, this label or the English pair would
    // change.
    lm.spanishTexts[0]->setEnabled(true);
    lm.ChangeLanguage();
    EXPECT_TRUE(showsEnglish(lm));
    EXPECT_TRUE(lm.spanishTexts[0]->enabled());
}

// The locale asks for Spanish and `menu` is set, yet the flags keep English, their starting value:
// the start rule acts only when a switcher was found.
TEST_F(LanguageTest, GameDataWithoutASwitcherKeepsItsFlags) {
    locale.set("LANG", "es_ES.UTF-8");
    DataManager* made = nullptr;
    {
        World::Batch batch(world);
        made = &makeGameData(0);
        made->menu = true;
    }
    DataManager& dm = *made;
    EXPECT_FALSE(dm.languageManager);
    EXPECT_TRUE(dm.english);
    EXPECT_FALSE(dm.spanish);
}

TEST_F(LanguageTest, TheMenusSettingsSetUpMarksTheLanguageInUse) {
    for (bool spanish : {true, false}) {
        SCOPED_TRACE(spanish ? "spanish" : "english");
        // Indices into the build list count from 0, so 1 is Menu and 3 is Level01. Both scenes get
        // the same panel from the source below, which leaves the scene's index as the only
        // difference.
        for (int scene : {1, 3}) {
            world.scenes().setBuildList({"Splash", "Menu", "Tutorial", "Level01"});
            world.scenes().setSource([&](World& w, const SceneInfo&) {
                GameObject& panel = w.createObject("Settings");
                auto& menu = panel.addComponent<StartMenu>();
                menu.englishButton = &w.createObject("English", &panel).addComponent<ui::Button>();
                menu.spanishButton = &w.createObject("Spanish", &panel).addComponent<ui::Button>();
                menu.englishTick = &w.createObject("EnglishTick", &panel).addComponent<ui::Image>();
                menu.spanishTick = &w.createObject("SpanishTick", &panel).addComponent<ui::Image>();
                makeSlider("MusicSlider").setParent(&w.createObject("Sliders", &panel));
                return true;
            });
            ASSERT_TRUE(world.loadSceneNow(*world.scenes().lookup(scene)));
            DataManager& dm = makeGameData(0);
            // The flags are set after creation and before LoadSettingsPanel, which reads them to
            // mark the controls.
            dm.spanish = spanish;
            dm.english = !spanish;
            dm.LoadSettingsPanel();
            ASSERT_TRUE(dm.settingsPanel);
            auto& menu = *dm.settingsPanel->getComponent<StartMenu>();
            EXPECT_FALSE(dm.settingsPanel->activeSelf());
            if (scene == 1) {
                // The button of the language in use is disabled and its tick shown. With Spanish
                // chosen, the English button can be pressed, the Spanish one cannot, and only the
                // Spanish tick is enabled.
                EXPECT_EQ(menu.englishButton->interactable, spanish);
                EXPECT_EQ(menu.spanishButton->interactable, !spanish);
                EXPECT_EQ(menu.englishTick->enabled(), !spanish);
                EXPECT_EQ(menu.spanishTick->enabled(), spanish);
            } else {  // a level's panel is left as it is
                EXPECT_TRUE(menu.englishButton->interactable && menu.spanishButton->interactable);
                EXPECT_TRUE(menu.englishTick->enabled() && menu.spanishTick->enabled());
            }
            // Each pass makes its own game data, so this one must be gone before the next scene is
            // loaded and another is made.
            world.destroy(dm.gameObject());
            world.endFrame();
        }
    }
}

TEST_F(LanguageTest, AVolumeOfZeroReachesTheMixerAsSilenceAndOneAsZeroDecibels) {
    DataManager& dm = makeGameData(0);
    struct Case {
        // Decibels are 20 * log10(volume): 1 gives 0 and 0.5 gives -6.0206. A volume of 0.00001
        // would give -100 and is held at the floor of -80. Zero, negative and NaN volumes have no
        // finite logarithm, so they must reach the floor without passing an infinity or NaN to the
        // mixer.
        float volume, decibels;
    } cases[] = {{0, -80}, {-0.5f, -80}, {std::nanf(""), -80}, {0.00001f, -80}, {1, 0}, {0.5f, -6.0206f}};
    for (Case c : cases) {
        SCOPED_TRACE(c.volume);
        dm.music = c.volume;
        dm.sfx = c.volume;
        dm.SetMusic();
        dm.SetSFX();
        ASSERT_TRUE(std::isfinite(mixer["Music"]) && std::isfinite(mixer["SFX"]));
        EXPECT_NEAR(mixer["Music"], c.decibels, 1e-3);
        EXPECT_NEAR(mixer["SFX"], c.decibels, 1e-3);
    }
}

}  // namespace
}  // namespace tl::test
