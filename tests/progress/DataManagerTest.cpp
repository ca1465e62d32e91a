// The game data's save, load, reset, development operations and keys, against a real save file.
#include <algorithm>
#include <cmath>
#include <limits>

#include "progress/LevelRecords.h"
#include "progress/ProgressFixture.h"

namespace tl::test {
namespace {

using Entries = std::vector<int>;

// Gives these tests a suite name of their own; the temporary directory, the key set and the event
// list come from ProgressTest.
class DataManagerTest : public ProgressTest {};

TEST_F(DataManagerTest, SaveWritesTheProgressAndAsksForACloudSave) {
    for (std::size_t n : {0u, 1u, 14u}) {
        SCOPED_TRACE(n);
        events.clear();
        // Without this the file of the previous pass would still be there, and a save that wrote
        // nothing could go unnoticed.
        std::filesystem::remove(savePath());
        DataManager& dm = makeGameData(n);
        PlayerData live = sampleRecord(n, 5);
        setLevels(dm, live);
        // setLevels copies only the level lists, so the total and the volumes are set here, to
        // values that do not come from the sample record.
        dm.totalStars = 17;
        dm.music = 0.75f;
        dm.sfx = 0.125f;
        dm.Save();

        PlayerData expected = live;
        expected.totalStars = 17;
        expected.music = 0.75f;
        expected.sfx = 0.125f;
        EXPECT_EQ(fileRecord(), expected);
        // The record held in memory must match what went to disk, because later saves start from
        // it.
        EXPECT_EQ(dm.playerData, expected);
        EXPECT_EQ(events, std::vector<std::string>{"cloud save"});
        // The save writes to this file beside the real one first; none may be left once it has
        // finished.
        EXPECT_FALSE(std::filesystem::exists(dir.file("playerInfo.gd.tmp")));
        world.destroy(dm.gameObject());
        world.endFrame();
    }
}

TEST_F(DataManagerTest, SaveKeepsSurplusEntriesUnchanged) {
    DataManager& dm = makeGameData(2);
    // The held record has five entries while the game has two levels, as after loading a file from
    // a game with more levels.
    dm.playerData = sampleRecord(5, 9);
    PlayerData live = sampleRecord(2, 1);
    setLevels(dm, live);
    dm.Save();
    PlayerData file = fileRecord();
    // Sample record 9 counts its minutes 9, 10, 11, 12, 13 and takes its stars modulo 4. The two
    // live levels replace the first two entries, and 11, 12 and 13 stay, with 3, 0 and 1 stars.
    EXPECT_EQ(file.levelStats, (Entries{live.levelStats[0], live.levelStats[1], 11 % 4, 12 % 4, 13 % 4}));
    EXPECT_EQ(file.minTimer, (Entries{1, 2, 11, 12, 13}));
    EXPECT_EQ(file.secTimer.size(), 5u);
}

TEST_F(DataManagerTest, LoadTakesTheEntriesThatHaveALevelRecord) {
    struct Case {
        std::size_t entries, levels;
    };
    // Fewer entries than levels, as many, more, and none at all. An empty record is still a loaded
    // file, so it must not clear the levels.
    for (Case c : {Case{2, 4}, Case{4, 4}, Case{6, 4}, Case{0, 3}}) {
        SCOPED_TRACE(std::to_string(c.entries) + " entries, " + std::to_string(c.levels) + " levels");
        events.clear();
        DataManager& dm = makeGameData(c.levels);
        const PlayerData before = sampleRecord(c.levels, 40);
        setLevels(dm, before);
        const PlayerData record = sampleRecord(c.entries, 2);
        writeRecord(record);
        dm.Load();

        EXPECT_EQ(dm.playerData, record);  // surplus entries stay in the held record
        EXPECT_EQ(dm.totalStars, record.totalStars);
        EXPECT_EQ(dm.music, record.music);
        EXPECT_EQ(dm.sfx, record.sfx);
        PlayerData now = levelsOf(dm);
        for (std::size_t i = 0; i < c.levels; ++i) {
            // With 2 entries and 4 levels, levels 0 and 1 take the file's values while 2 and 3
            // keep those of the record set before the load.
            const PlayerData& from = i < c.entries ? record : before;
            EXPECT_EQ(now.levelStats[i], from.levelStats[i]) << i;
            EXPECT_EQ(now.minTimer[i], from.minTimer[i]) << i;
            EXPECT_EQ(now.secTimer[i], from.secTimer[i]) << i;
        }
        EXPECT_EQ(events, (std::vector<std::string>{"mixer Music", "mixer SFX"}));  // no cloud request
        world.destroy(dm.gameObject());
        world.endFrame();
    }
}

TEST_F(DataManagerTest, LoadWithoutAFileClearsTheProgressAndAsksForTheCloudCopy) {
    DataManager& dm = makeGameData(3);
    setLevels(dm, sampleRecord(3, 7));
    dm.totalStars = 9;
    dm.music = 0.3f;
    dm.playerData = sampleRecord(2, 4);
    // A slider is present so that the missing event below proves it was left alone, not just
    // absent.
    makeSlider("MusicSlider", 0.6f);
    dm.Load();

    EXPECT_EQ(dm.totalStars, 0);
    for (auto& level : dm.levels) {
        EXPECT_EQ(level->levelStats, 0);
        EXPECT_FALSE(level->hasTime());
    }
    // A missing file clears the stars and times and leaves the rest to the cloud copy; it does not
    // create a file either.
    EXPECT_EQ(events, std::vector<std::string>{"cloud load"});  // sliders and mixer untouched
    EXPECT_EQ(dm.music, 0.3f);
    // The held record is not cleared with the levels, so a later save still carries its surplus
    // entries.
    EXPECT_EQ(dm.playerData, sampleRecord(2, 4));
    EXPECT_FALSE(fileExists());
}

TEST_F(DataManagerTest, LoadShowsTheVolumesOnTheSlidersThatAreThere) {
    struct Case {
        const char* name;
        bool music, sfx, sfxObjectWithoutSlider;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"both", true, true, false, {"slider MusicSlider", "slider SfxSlider", "mixer Music", "mixer SFX"}},
        {"music only", true, false, false, {"slider MusicSlider", "mixer Music", "mixer SFX"}},
        {"sfx object without a slider", true, false, true, {"slider MusicSlider", "mixer Music", "mixer SFX"}},
        {"panel closed", false, false, false, {"mixer Music", "mixer SFX"}},
    };
    PlayerData record = sampleRecord(1, 3);
    record.music = 0.5f;
    record.sfx = 0.25f;
    writeRecord(record);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the sliders of the previous case as well, or "panel closed" would still find
        // them.
        for (GameObject* r : world.roots()) world.destroy(*r);
        world.endFrame();
        events.clear();
        // The map is keyed by object address, so entries of destroyed sliders must not be left for
        // new objects to match.
        sliders.clear();
        // Without a cloud component the events hold nothing but slider and mixer calls.
        DataManager& dm = makeGameData(1, false);
        GameObject* music = c.music ? &makeSlider("MusicSlider") : nullptr;
        GameObject* sfx = c.sfx ? &makeSlider("SfxSlider") : nullptr;
        // Carries the tag but no slider component: the lookup finds an object, and the load must
        // pass over it and still set the mixer.
        if (c.sfxObjectWithoutSlider) world.createObject("SfxSlider").setTag("SfxSlider");
        dm.Load();
        EXPECT_EQ(events, c.expected);
        if (music) {
            EXPECT_EQ(sliders[music], 0.5f);
        }
        if (sfx) {
            EXPECT_EQ(sliders[sfx], 0.25f);
        }
        // With no slider in the scene the reference must be null, not one kept from an earlier
        // case.
        EXPECT_EQ(dm.musicSlider.get(), music);
        // The sliders get the plain volume while the mixer gets decibels, and the mixer is set
        // even when no slider is there.
        EXPECT_FLOAT_EQ(mixer["Music"], DataManager::toDecibels(0.5f));
        EXPECT_FLOAT_EQ(mixer["SFX"], DataManager::toDecibels(0.25f));
    }
}

TEST_F(DataManagerTest, VolumesReachTheMixerInDecibels) {
    struct Case {
        float volume, decibels;
    };
    DataManager& dm = makeGameData(0);
    // The decibels are 20 * log10(volume): 0.5 gives about -6.02, 0.1 gives -20, and 0.0001 gives
    // -80. Full volume is 0.
    for (Case c : {Case{1, 0}, Case{0.5f, -6.0206f}, Case{0.1f, -20}, Case{0.01f, -40}, Case{0.0001f, -80}}) {
        SCOPED_TRACE(c.volume);
        PlayerData record;
        record.music = c.volume;
        record.sfx = c.volume;
        writeRecord(record);
        dm.Load();
        EXPECT_NEAR(mixer["Music"], c.decibels, 1e-3);
        EXPECT_NEAR(mixer["SFX"], c.decibels, 1e-3);
    }
    // The logarithm has no finite value at 0, so silence comes out as minus infinity and is not
    // cut off at a lowest level.
    EXPECT_EQ(DataManager::toDecibels(0), -std::numeric_limits<float>::infinity());
}

TEST_F(DataManagerTest, StartAppliesBothVolumes) {
    DataManager& dm = makeGameData(0);
    // Set directly, without a load, so only the first frame can bring these values to the mixer.
    dm.music = 0.1f;
    dm.sfx = 1;
    world.step(1.0f / 60);
    EXPECT_EQ(events, (std::vector<std::string>{"mixer Music", "mixer SFX"}));
    EXPECT_FLOAT_EQ(mixer["Music"], -20);
    EXPECT_FLOAT_EQ(mixer["SFX"], 0);
}

TEST_F(DataManagerTest, ResetOnAFirstRunWritesAClearedFileThenLoadsIt) {
    DataManager& dm = makeGameData(3);
    setLevels(dm, sampleRecord(3, 6));
    dm.totalStars = 8;
    dm.music = 0.2f;
    dm.sfx = 0.3f;
    GameObject& music = makeSlider("MusicSlider", 0.2f);
    dm.Reset();

    PlayerData cleared;
    cleared.levelStats = {0, 0, 0};
    cleared.minTimer = {0, 0, 0};
    cleared.secTimer = {0, 0, 0};
    // A reset puts the volumes back to full, not to 0 like the stars and times.
    cleared.music = 1;
    cleared.sfx = 1;
    EXPECT_EQ(fileRecord(), cleared);
    // The order shows the two halves: the save with its cloud request, then the load that moves
    // the slider and sets the mixer. There is no "cloud load", because by then the file exists.
    EXPECT_EQ(events, (std::vector<std::string>{"cloud save", "slider MusicSlider", "mixer Music", "mixer SFX"}));
    EXPECT_EQ(dm.totalStars, 0);
    EXPECT_EQ(levelsOf(dm).levelStats, (Entries{0, 0, 0}));
    EXPECT_EQ(levelsOf(dm).minTimer, (Entries{0, 0, 0}));
    EXPECT_EQ(dm.music, 1);
    EXPECT_EQ(sliders[&music], 1);
    EXPECT_EQ(mixer["Music"], 0);
}

TEST_F(DataManagerTest, ResetKeepsSurplusEntries) {
    DataManager& dm = makeGameData(1);
    dm.playerData = sampleRecord(3, 1);
    dm.Reset();
    // Sample record 1 has the minutes 1, 2, 3. Only the entry with a live level is cleared; the
    // other two survive the reset.
    EXPECT_EQ(fileRecord().minTimer, (Entries{0, 2, 3}));
}

TEST_F(DataManagerTest, TestFillsEveryLevelWithThirtyStarsInAll) {
    for (std::size_t n : {1u, 14u}) {
        SCOPED_TRACE(n);
        events.clear();
        DataManager& dm = makeGameData(n);
        dm.Test(true);
        // The total is a fixed 30, not the sum of the levels: one level gives only 3 stars, and
        // fourteen give 42.
        EXPECT_EQ(dm.totalStars, 30);
        PlayerData file = fileRecord();
        EXPECT_EQ(file.totalStars, 30);
        EXPECT_EQ(file.levelStats, Entries(n, 3));
        EXPECT_EQ(file.minTimer, Entries(n, 2));
        EXPECT_EQ(file.secTimer, std::vector<float>(n, 10.0f));
        // levelsOf leaves the total and the volumes at 0, which is why the expected record has
        // zeros there.
        EXPECT_EQ(levelsOf(dm), (PlayerData{0, Entries(n, 3), Entries(n, 2), std::vector<float>(n, 10.0f), 0, 0}));
        EXPECT_EQ(events, std::vector<std::string>{"cloud save"});
        world.destroy(dm.gameObject());
        world.endFrame();
    }
}

TEST_F(DataManagerTest, TestFalseOnlyAsksForTheCloudCopy) {
    DataManager& dm = makeGameData(2);
    setLevels(dm, sampleRecord(2, 3));
    dm.totalStars = 4;
    dm.Test(false);
    EXPECT_EQ(events, std::vector<std::string>{"cloud load"});
    // The request has not been answered, so asking alone must leave the total and the levels as
    // they were.
    EXPECT_EQ(dm.totalStars, 4);
    EXPECT_EQ(levelsOf(dm).minTimer, sampleRecord(2, 3).minTimer);
    EXPECT_FALSE(fileExists());
}

TEST_F(DataManagerTest, KeysSaveAndLoadInThatOrder) {
    struct Case {
        std::set<std::string, std::less<>> keys;
        std::vector<std::string> expected;
        int totalAfter;
    };
    // Total 7 in memory, no file: saving first keeps 7; loading first would clear it to 0.
    const std::vector<Case> cases = {
        {{"N", "M"}, {"cloud save", "mixer Music", "mixer SFX"}, 7},
        {{"N"}, {"cloud save"}, 7},
        {{"M"}, {"cloud load"}, 0},
        {{}, {}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.size());
        // Each case needs to start without a file, because the load behaves differently when it
        // finds one.
        std::filesystem::remove(savePath());
        DataManager& dm = makeGameData(3);
        world.step(1.0f / 60);  // the first frame applies the volumes
        events.clear();
        dm.totalStars = 7;
        // The keys are down for exactly one frame, so each operation can run once at most.
        keys = c.keys;
        world.step(1.0f / 60);
        keys.clear();
        // With both keys the save has just made the file, so the load reads it and sets the mixer.
        // With M alone there is no file, and the load asks for the cloud copy instead.
        EXPECT_EQ(events, c.expected);
        EXPECT_EQ(dm.totalStars, c.totalAfter);
        world.destroy(dm.gameObject());
        world.step(1.0f / 60);
    }
}

TEST_F(DataManagerTest, EveryOperationWorksWithoutACloudComponent) {
    DataManager& dm = makeGameData(2, false);
    dm.totalStars = 3;
    dm.Save();
    EXPECT_EQ(fileRecord().totalStars, 3);
    // This call does nothing but ask for the cloud copy, so with no component to ask it must
    // simply return.
    dm.Test(false);
    dm.Reset();
    EXPECT_EQ(dm.totalStars, 0);
    std::filesystem::remove(savePath());
    dm.Load();
    // Counts only the cloud events, as the reset above also leaves mixer events in the list.
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](auto& e) { return e.rfind("cloud", 0) == 0; }), 0);

    // A cloud component added after the game data was created is still asked.
    dm.gameObject().addComponent<FakeCloud>().events = &events;
    events.clear();
    dm.Save();
    // The new component gets the request, so its absence during the earlier calls was not
    // remembered.
    EXPECT_EQ(events, std::vector<std::string>{"cloud save"});
}

TEST_F(DataManagerTest, AFailedSaveKeepsTheOldFileAndSaysWhy) {
    DataManager& dm = makeGameData(1);
    dm.totalStars = 2;
    dm.Save();
    // Compares the raw bytes later, which also catches a rewrite that would still load to the same
    // values.
    const auto before = readBytes(savePath());
    std::filesystem::create_directory(dir.file("playerInfo.gd.tmp"));  // the file beside cannot be made
    LogCapture log;
    dm.totalStars = 3;
    dm.Save();
    // The new content goes to the file beside first and replaces the real one only when complete,
    // so a failure there leaves the old progress, with 2 stars, readable.
    EXPECT_EQ(readBytes(savePath()), before);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("playerInfo.gd.tmp"), std::string::npos) << log.lines[0];
    // One store for the save that worked and one for the save that failed.
    EXPECT_EQ(cloud(dm)->requests, (std::vector<bool>{true, true}));  // the cloud copy still gets the progress
}

TEST_F(DataManagerTest, LevelsFromSceneDataShareTheWorldsRecords) {
    // Reaches the field by its name in the type registry, as scene data does, so renaming the
    // member or changing its type shows up here.
    const TypeInfo* info = Registry::instance().find("DataManager");
    ASSERT_TRUE(info);
    const FieldInfo* field = info->field("levels");
    ASSERT_TRUE(field);
    ASSERT_EQ(field->type->kind(), FieldKind::List);
    ASSERT_STREQ(field->type->element()->assetKind(), "level record");

    // What a scene loader does with ["Level1", "Level2"]:
    auto& records = world.system<LevelRecords>();
    DataManager& dm = makeGameData(0);
    // From here on the list is an untyped pointer, and only the field's own type object may resize
    // it or reach its elements.
    void* list = field->address(dm);
    field->type->resize(list, 2);
    // The list must have its final size before this, since at() gives the address of an element
    // that already exists.
    field->type->element()->setAsset(field->type->at(list, 0), records.get("Level1"));
    field->type->element()->setAsset(field->type->at(list, 1), records.get("Level2"));

    // Changes the record through the shared store, not through the game data; the next line sees
    // it only if the list holds the same object instead of a copy.
    records.get("Level2")->levelStats = 3;  // as the level select's own list would see it
    EXPECT_EQ(dm.levels[1]->levelStats, 3);
    EXPECT_EQ(dm.levels[0], records.get("Level1"));
    // Each name was asked for more than once, so a count of 2 shows that get returns the existing
    // record and does not add another.
    EXPECT_EQ(records.size(), 2u);
}

}  // namespace
}  // namespace tl::test
