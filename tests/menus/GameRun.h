#pragma once
// The real game headless in a fresh data folder, driven through the scripted runner: scripts,
// dumps, the save file, and the objects and components of the running scene.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "platform/services/GameConfig.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progress/SaveFile.h"

namespace tl::app {

using nlohmann::json;

class GameRun : public test::HeadlessGame<> {
protected:
    void TearDown() override {
        stop();
        GameConfig::reload();
    }
    void start(const std::string& scene, std::uint64_t seed = 7) { HeadlessGame::start(scene, seed, "en"); }
    GameObject* find(const std::string& path) { return ScriptRunner::findObject(world(), path); }
    bool shown(const std::string& path) {
        GameObject* o = find(path);
        return o && o->activeInHierarchy();
    }
    bool pressable(const std::string& path) {
        GameObject* o = find(path);
        auto* b = o ? o->getComponent<ui::Button>() : nullptr;
        return b && b->interactable;
    }
    std::string text(const std::string& path) {
        GameObject* o = find(path);
        auto* t = o ? o->getComponent<ui::Text>() : nullptr;
        return t ? t->text : "(no text at " + path + ")";
    }
    template <class T>
    T* component(const std::string& path) {
        GameObject* o = find(path);
        return o ? o->getComponent<T>() : nullptr;
    }

    std::string savePath() const { return dir.file("playerInfo.gd"); }
    /// A save file with these stars per level list index (times of 1:0n for each won level).
    void writeSave(const std::vector<int>& stars, int total, float music = 1, float sfx = 1) {
        PlayerData d;
        d.totalStars = total;
        for (std::size_t i = 0; i < std::max<std::size_t>(11, stars.size()); ++i) {
            const int s = i < stars.size() ? stars[i] : 0;
            d.levelStats.push_back(s);
            d.minTimer.push_back(s > 0 ? 1 : 0);
            d.secTimer.push_back(s > 0 ? static_cast<float>(i) : 0);
        }
        d.music = music;
        d.sfx = sfx;
        std::string error;
        ASSERT_TRUE(SaveFile(savePath()).write(d, error)) << error;
    }
    PlayerData readSave() {
        auto r = SaveFile(savePath()).read();
        EXPECT_EQ(r.status, SaveFile::Status::Loaded) << r.error;
        return r.data;
    }
};

}  // namespace tl::app
