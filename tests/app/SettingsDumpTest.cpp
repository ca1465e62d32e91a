// What the scripted runner tells of the settings: the language in play, the volumes as stored
// and the mixer's decibels as applied, and the dialogue (none in Level01).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>

#include "app/Game.h"
#include "app/ScriptRunner.h"
#include "platform/core/World.h"
#include "platform/services/AppPaths.h"
#include "platform/services/SystemLanguage.h"
#include "platform/ui/Text.h"
#include "progress/SaveFile.h"

namespace tl::app {
namespace {

using nlohmann::json;

class SettingsDump : public ::testing::Test {
protected:
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folder.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("tomblight-settings-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<Game> game;

    // A folder left by an earlier process with the same id is cleared first, so no stored settings
    // leak into the test.
    SettingsDump() {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    // The game goes first, while its folder still exists. The two overrides outlive a test, so
    // they are cleared for whichever runs next in this process.
    ~SettingsDump() override {
        game.reset();
        AppPaths::setOverride("");
        SystemLanguage::setOverride("");
        std::filesystem::remove_all(dir);
    }
    // The runner lives only for this call, but the game stays in the fixture so that shown() can
    // look into its world afterwards.
    json start(const std::string& lang) {
        Options o;
        o.headless = true;
        o.scene = "Level01";
        o.lang = lang;
        o.dataDir = dir.string();
        game = std::make_unique<Game>(o);
        EXPECT_TRUE(game->ok());
        ScriptRunner runner(*game);
        game->frame(1.0f / 60);
        return json::parse(runner.dump());
    }
    // False also when the path or its Text is missing. The language test is not fooled by that, as
    // each title has to be shown in one of its two runs.
    bool shown(const std::string& path) {
        auto* o = ScriptRunner::findObject(game->world(), path);
        auto* t = o ? o->getComponent<ui::Text>() : nullptr;
        return t && t->enabled();
    }
};

TEST_F(SettingsDump, TheLanguageOfTheRunIsShownAndTold) {
    for (const char* lang : {"es", "en"}) {
        SCOPED_TRACE(lang);
        json s = start(lang);
        EXPECT_EQ(s["language"], lang);
        EXPECT_EQ(shown("Canvas/Panels/WinPanel/TitleEs"), std::string(lang) == "es");
        EXPECT_EQ(shown("Canvas/Panels/WinPanel/TitleEn"), std::string(lang) == "en");
        EXPECT_TRUE(s["dialogue"].is_null()) << "Level01 has no dialogue";
    }
}

TEST_F(SettingsDump, VolumesAreToldAsStoredAndAsTheMixerHasThem) {
    PlayerData record;
    record.music = 0.5f;
    record.sfx = 0;
    std::string error;
    // The record has to be on disk before start(), because the game takes its volumes from this
    // folder.
    ASSERT_TRUE(SaveFile((dir / "playerInfo.gd").string()).write(record, error)) << error;
    json s = start("en");
    EXPECT_EQ(s["volumes"], (json{{"music", 0.5}, {"sfx", 0.0}}));
    // Half the volume is 20 * log10(0.5), about -6.02 dB. At zero the logarithm has no finite
    // value, and JSON has no way to write infinity, so the exact floor of -80 is expected.
    EXPECT_NEAR(s["mixer"]["Music"].get<double>(), -6.0206, 1e-3);
    EXPECT_EQ(s["mixer"]["SFX"].get<double>(), -80) << "silence, a number and not -inf";
}

}  // namespace
}  // namespace tl::app
