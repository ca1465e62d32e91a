// The treasure chamber's rule for the data validator.
#include "ChamberFixture.h"
#include "app/GameSetup.h"
#include "level/LevelRules.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/CheckFiles.h"
#include "platform/data/ValidationRules.h"
#include "player/AudioPause.h"
#include "player/MusicChanger.h"

namespace tl::test {
namespace {

using Rules = ChamberTest;

// Runs the registered validation rules on object trees built in code and compares the errors they
// collect. The chamber tests pass a single root through this helper; the AudioPause test calls the
// rule registry itself because it needs several roots. Both kinds register the level rules first.
// The last test instead sets up the game's types, systems and asset loaders and checks the shipped
// files.
DataErrors validate(GameObject& root, bool isTemplate = false) {
    DataErrors out;
    ErrorSink sink("levels/Level1.json", out);
    std::vector<GameObject*> roots = {&root};
    ValidationRules::instance().run({sink.file(), isTemplate, roots, nullptr}, sink);
    return out;
}

TEST_F(Rules, ReportEachProblemAtTheChamberWithItsField) {
    registerLevelRules();
    makeChamber({{true, false}, {false, true}});
    // Two sarcophagi are there already, so the stray lands at index 2, the index the first
    // expected field names.
    chamber->sarcophagusPos.push_back(&world.createObject("Stray"));
    chamber->treasure3 = {};
    chamber->entrance = nullptr;
    GameObject& root = chamber->gameObject();

    std::vector<std::string> fields;
    for (const DataError& e : validate(root)) {
        // The path names the object, while the field names the component and its member.
        EXPECT_EQ(e.path, "TController");
        fields.push_back(e.field);
    }
    // The comparison is exact in order and count, so an extra error or a changed order of
    // reporting fails too. The entry without an index is an error on the list as a whole.
    EXPECT_EQ(fields, (std::vector<std::string>{"TreasuresController.sarcophagusPos[2]",
                                                "TreasuresController.sarcophagusPos",
                                                "TreasuresController.treasure3", "TreasuresController.entrance"}));
    EXPECT_TRUE(validate(root, /*isTemplate*/ true).empty()) << "templates hold no chamber of their own";
}

TEST_F(Rules, AGoodChamberAndTheTutorialPass) {
    registerLevelRules();
    makeChamber({{}, {}, {}, {true, true}});
    EXPECT_TRUE(validate(chamber->gameObject()).empty());
    // The same chamber that just passed is turned into a tutorial, where an empty list of
    // sarcophagi is accepted.
    chamber->sarcophagusPos.clear();
    chamber->tutorial = true;
    chamber->tutorialMummy = &world.createObject("TutorialMummy");
    EXPECT_TRUE(validate(chamber->gameObject()).empty()) << "the tutorial deals nothing";
}

TEST(AudioPauseRule, RefusesAnAudioPauseOnASourceTheMusicPauses) {
    registerLevelRules();
    World world;
    GameObject& music = world.createObject("Music");
    auto& changer = music.addComponent<MusicChanger>();
    std::vector<AudioSource*> sources;  // camera, exploration, chase, jingle, torch
    // The order here fixes the indices used below, and the first pair spells out its type so the
    // braced ones after it can convert to it.
    for (auto [name, parent] : {std::pair<const char*, GameObject*>{"Main Camera", nullptr}, {"Exploration", &music},
                                {"Chase", &music}, {"Jingle", &music}, {"Torch", nullptr}})
        sources.push_back(&world.createObject(name, parent).addComponent<AudioSource>());
    changer.camAudio = sources[0];
    changer.source = sources[1];
    changer.source2 = sources[2];
    changer.source3 = sources[3];
    // The camera and the torch are not among the roots, yet Pause0 must still be reported, so the
    // rule has to follow the references that MusicChanger and AudioPause hold.
    std::vector<GameObject*> roots = {&music};
    for (std::size_t i = 0; i < sources.size(); ++i) {
        GameObject& o = world.createObject("Pause" + std::to_string(i));
        o.addComponent<AudioPause>().source = sources[i];
        roots.push_back(&o);
    }
    DataErrors errors;
    ErrorSink sink("scenes/level01.json", errors);
    ValidationRules::instance().run({sink.file(), false, roots, nullptr}, sink);
    std::vector<std::string> found;
    for (const DataError& e : errors) found.push_back(e.file + " " + e.path + " " + e.field);
    EXPECT_EQ(found, (std::vector<std::string>{"scenes/level01.json Pause0 AudioPause.source",
                                               "scenes/level01.json Pause1 AudioPause.source",
                                               "scenes/level01.json Pause2 AudioPause.source"}))
        << "the jingle and other sources are the AudioPause's to govern";
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0].message, "\"Main Camera\" is MusicChanger.camAudio of \"Music\", which pauses it; an AudioPause "
                                 "resumes it every frame the game runs, so that pause would last one frame (let it "
                                 "govern a source the music never pauses, such as its source3)");
    EXPECT_NE(errors[2].message.find("MusicChanger.source2"), std::string::npos);
}

TEST(GameData, EveryShippedSceneAndTemplatePassesEveryRule) {
    World world;
    app::registerAllTypes();
    app::createSystems(world);
    app::installAssetLoaders(world, TOMBLIGHT_SOURCE_DIR "/assets");
    const CheckResult checked = checkFiles();
    // Finding no files would also give no errors, so this lower bound keeps a wrong asset folder
    // from passing.
    EXPECT_GT(checked.files, 10u) << "the scenes and templates were found";
    for (const DataError& e : checked.errors) ADD_FAILURE() << e.text();
}

}  // namespace
}  // namespace tl::test
