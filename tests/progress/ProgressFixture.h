#pragma once
// A world with the game data's ports wired to recorders, the data directory in a fresh temporary
// folder, and helpers to read and write the save file's bytes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "TempDir.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/AppPaths.h"
#include "progress/DataManager.h"
#include "progress/PlayerDataCodec.h"
#include "progress/ProgressPorts.h"
#include "progress/ProgressTypes.h"

namespace tl::test {

/// A cloud-save component that writes each request into a shared event list.
class FakeCloud : public CloudSave {
public:
    std::vector<std::string>* events = nullptr;
    std::vector<bool> requests;
    void OpenSaveToCloud(bool saving) override {
        requests.push_back(saving);
        if (events) events->push_back(saving ? "cloud save" : "cloud load");
    }
};

inline std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// A record of n entries with distinct values, each in its range; the total is the sum of the stars.
inline PlayerData sampleRecord(std::size_t n, int seed = 1) {
    PlayerData d;
    for (std::size_t i = 0; i < n; ++i) {
        const int v = seed + static_cast<int>(i);
        d.levelStats.push_back(v % 4);
        d.totalStars += v % 4;
        d.minTimer.push_back(v);
        d.secTimer.push_back(static_cast<float>(v % 60));
    }
    d.music = 0.25f * static_cast<float>(seed % 4 + 1);
    d.sfx = 0.5f;
    return d;
}

class ProgressTest : public ::testing::Test {
protected:
    TempDir dir;
    World world;
    std::vector<std::string> events;          // cloud requests, slider and mixer calls, in order
    std::set<std::string, std::less<>> keys;  // keys that go down in every frame
    std::map<const GameObject*, float> sliders;  // objects that carry a slider, with its value
    std::map<std::string, float> mixer;

    ProgressTest() {
        registerProgressTypes();
        AppPaths::setOverride(dir.path);
        auto& ports = world.system<ProgressPorts>();
        ports.keyPressedThisFrame = [this](std::string_view k) { return keys.find(k) != keys.end(); };
        ports.setSliderValue = [this](GameObject& o, float v) {
            auto it = sliders.find(&o);
            if (it == sliders.end()) return false;
            it->second = v;
            events.push_back("slider " + o.tag());
            return true;
        };
        ports.setMixerDecibels = [this](std::string_view p, float db) {
            mixer[std::string(p)] = db;
            events.push_back("mixer " + std::string(p));
        };
    }
    ~ProgressTest() override { AppPaths::setOverride(""); }

    /// Game data on an object tagged "DataManager" with n fresh level records, and a cloud fake if asked.
    DataManager& makeGameData(std::size_t n, bool withCloud = true) {
        World::Batch batch(world);
        GameObject& o = world.createObject("GameData");
        o.setTag("DataManager");
        auto& dm = o.addComponent<DataManager>();
        for (std::size_t i = 0; i < n; ++i) dm.levels.push_back(std::make_shared<ScriptableLevels>());
        if (withCloud) o.addComponent<FakeCloud>().events = &events;
        return dm;
    }
    FakeCloud* cloud(DataManager& dm) { return dm.gameObject().getComponent<FakeCloud>(); }
    /// An object with that tag carrying a slider (as far as the ports can tell).
    GameObject& makeSlider(const std::string& tag, float value = 0) {
        GameObject& o = world.createObject(tag);
        o.setTag(tag);
        sliders[&o] = value;
        return o;
    }

    std::string savePath() const { return dir.file(DataManager::kSaveFileName); }
    bool fileExists() const { return std::filesystem::exists(savePath()); }
    PlayerData fileRecord() const {
        std::string why;
        auto d = PlayerDataCodec::decode(readBytes(savePath()), why);
        EXPECT_TRUE(d) << why;
        return d.value_or(PlayerData{});
    }
    void writeRecord(const PlayerData& d) const { writeBytes(savePath(), PlayerDataCodec::encode(d)); }

    static void setLevels(DataManager& dm, const PlayerData& from) {
        for (std::size_t i = 0; i < dm.levels.size() && i < from.levelStats.size(); ++i)
            *dm.levels[i] = ScriptableLevels{from.levelStats[i], from.minTimer[i], from.secTimer[i]};
    }
    static PlayerData levelsOf(const DataManager& dm) {
        PlayerData d;
        for (auto& l : dm.levels) {
            d.levelStats.push_back(l->levelStats);
            d.minTimer.push_back(l->minTimer);
            d.secTimer.push_back(l->secTimer);
        }
        return d;
    }
};

}  // namespace tl::test
