// The build list drives scene loads by number and name; --check validates files headless;
// game rules run through the same validator.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestTypes.h"
#include "platform/core/Log.h"
#include "platform/data/BuildList.h"
#include "platform/data/CheckFiles.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/ValidationRules.h"

namespace tl::test {
namespace {

namespace fs = std::filesystem;

// Covers the way from scene files to a running world: a build list is parsed and handed to the
// world, scenes are loaded by number or name, and the same files can be checked without running
// them. Errors carry a file, a path inside it and a field, and the tests compare these to pin down
// what is reported and in which order. The later tests write their own files to a scratch folder,
// and one adds a rule that both the check and an ordinary load must obey.
class BuildLists : public ::testing::Test {
protected:
    void SetUp() override { registerDataTestTypes(TOMBLIGHT_SOURCE_DIR "/assets"); }
    World world;
};

TEST_F(BuildLists, ScenesLoadByNumberAndByName) {
    DataErrors errors;
    auto entries = loadBuildList("scenes/test/build.json", errors);
    // The text after << is evaluated only when the check fails, so errors[0] is not read on an
    // empty list.
    ASSERT_TRUE(errors.empty()) << errors[0].text();
    ASSERT_EQ(entries.size(), 4u);
    useBuildList(world, entries);
    EXPECT_EQ(world.scenes().buildList(), (std::vector<std::string>{"Splash", "Menu", "Tutorial", "Level01"}));

    ASSERT_TRUE(world.loadSceneNow(*world.scenes().lookup(0)));
    EXPECT_NE(world.findWithTag("Splash"), nullptr);
    world.scenes().load("Menu");
    world.step(1.0f / 60);
    EXPECT_EQ(world.scenes().active().number, 1);
    EXPECT_EQ(world.findWithTag("Splash"), nullptr);
    Probe* menu = world.findWithTag("Menu")->getComponent<Probe>();
    // Calls the second binding first: it sets confirmed to 1, so the 0 left by the other one is a
    // visible change. The menu pointer is good only until the next scene load.
    menu->clicks[1].call();
    EXPECT_EQ(menu->confirmed, 1);
    menu->clicks[0].call();
    EXPECT_EQ(menu->confirmed, 0);
    world.scenes().load(3);
    world.step(1.0f / 60);
    EXPECT_EQ(world.scenes().active().name, "Level01");
    EXPECT_NE(world.find("Walls"), nullptr);
}

TEST_F(BuildLists, ASceneThatFailsLogsEveryErrorAndTheCurrentOneStays) {
    const fs::path root = scratchFolder("build");
    fs::create_directories(root / "scenes");
    // The unnamed stream closes at the end of the statement, so the file is complete before
    // anything reads it.
    std::ofstream(root / "scenes/ok.json") << R"({"objects": [{"name": "Ok", "tag": "Ok"}]})";
    // Two separate mistakes in one object, to show that loading reports both instead of stopping
    // at the first.
    std::ofstream(root / "scenes/bad.json") << R"({"objects": [{"name": "Bad", "layer": 99, "tag": 3}]})";
    AssetLoaders::instance().setRoot(root);
    useBuildList(world, {{"Ok", "scenes/ok.json"}, {"Bad", "scenes/bad.json"}});
    ASSERT_TRUE(world.loadSceneNow(*world.scenes().lookup(0)));
    std::vector<std::string> logged;
    LogSink old = setLogSink([&](LogLevel, std::string_view m) { logged.emplace_back(m); });
    EXPECT_FALSE(world.loadSceneNow(*world.scenes().lookup("Bad")));
    // Restored before the assertions, because a failing ASSERT returns at once and would leave a
    // sink that refers to a dead vector.
    setLogSink(old);
    ASSERT_GE(logged.size(), 2u);
    EXPECT_NE(logged[0].find("bad.json: Bad: tag: expected a string"), std::string::npos) << logged[0];
    EXPECT_NE(logged[1].find("bad.json: Bad: layer"), std::string::npos) << logged[1];
    EXPECT_EQ(world.scenes().active().name, "Ok");
    EXPECT_NE(world.findWithTag("Ok"), nullptr);
    fs::remove_all(root);
}

TEST_F(BuildLists, BadEntriesAreNamed) {
    DataErrors errors;
    // Entry 1 repeats a name, points at a missing file and gives number 4 at index 1; entry 2
    // lacks a name and has an absolute path; entry 3 has an overlong file name. Entry 0 is correct
    // and must not appear.
    parseBuildList(std::string(R"({"scenes": [{"name": "A", "file": "scenes/test/splash.json"},
        {"name": "A", "file": "scenes/none.json", "number": 4}, {"file": "/etc/passwd"},
        {"name": "Long", "file": ")") + std::string(5000, 'x') + R"(.json"}]})", "build.json", errors);
    std::vector<std::string> where;
    for (auto& e : errors) where.push_back(e.path + " " + e.field);
    EXPECT_EQ(where, (std::vector<std::string>{"scenes[1] name", "scenes[1] file", "scenes[1] number", "scenes[2] name",
                                               "scenes[2] file", "scenes[3] file"}))
        << "a name too long for the file system is an error too, not a crash";
}

// Sets up a scratch assets folder with good and faulty files, one of them in a test folder, and
// removes it after each test.
class Checks : public ::testing::Test {
protected:
    void SetUp() override {
        registerDataTestTypes(root.string());
        for (const char* dir : {"scenes/test", "templates"}) fs::create_directories(root / dir);
        write("scenes/good.json", R"({"objects": [{"template": "T"}]})");
        write("scenes/bad.json", R"({"objects": [{"template": "Broken"}, {"name": "X", "layer": 32}]})");
        write("templates/T.json", R"({"object": {"name": "T"}})");
        write("templates/Broken.json", R"({"object": {"name": "B", "components": {"Nope": {}}}})");
        write("scenes/test/skipped.json", "not even json");
        write("scenes/build.json", R"({"scenes": [{"name": "Good", "file": "scenes/good.json"}]})");
    }
    void TearDown() override {
        fs::remove_all(root);
        // Rules live in a shared instance, so one left behind would also judge the files of later
        // tests. This also runs after a test that added none.
        ValidationRules::instance().remove("test");
    }
    void write(const std::string& file, const std::string& text) { std::ofstream(root / file) << text; }
    const fs::path root = scratchFolder("check");
};

TEST_F(Checks, EveryFileIsCheckedAndEachErrorSaidOnce) {
    CheckResult r = checkFiles();
    // Two scenes, two templates and the build list; skipped.json is not counted.
    EXPECT_EQ(r.files, 5u) << "test folders are left out";
    std::vector<std::string> found;
    for (auto& e : r.errors) found.push_back(fs::path(e.file).filename().string() + " " + e.path + " " + e.field);
    // The unknown component is reported once, in Broken.json. The scene using that template gets a
    // single error at the reference, not a copy of the inner one.
    EXPECT_EQ(found, (std::vector<std::string>{"Broken.json B Nope", "bad.json objects[0] template", "bad.json X layer"}));
    std::FILE* out = std::tmpfile();
    // An empty list of paths checks the default folders. The result is 1 when errors were found
    // and 0 otherwise, as the next call shows.
    EXPECT_EQ(runCheck({}, out), 1);
    EXPECT_EQ(runCheck({(root / "scenes/good.json").string(), (root / "scenes/build.json").string()}, out), 0);
    // The same stream was just written to, so it has to be repositioned before it is read.
    std::rewind(out);
    std::string printed(4096, '\0');
    // Cuts the buffer down to the bytes actually read, so no padding shows up in a failure
    // message.
    printed.resize(std::fread(printed.data(), 1, printed.size(), out));
    std::fclose(out);
    EXPECT_NE(printed.find("5 files checked, 3 errors\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("2 files checked, 0 errors\n"), std::string::npos) << printed;
    // Naming the test folder brings in skipped.json, whose text does not parse, hence the one
    // error.
    EXPECT_EQ(checkFiles({(root / "scenes/test").string()}).errors.size(), 1u) << "named folders are checked whole";
    EXPECT_EQ(checkFiles({"no/such/file.json"}).errors.at(0).message, "no such file or folder");
}

TEST_F(Checks, GameRulesRunThroughTheSameValidator) {
    ValidationRules::instance().add("test", [](const RuleInput& in, RuleReport& report) {
        // Templates pass through the same validator, and this rule concerns only whole scenes.
        if (in.isTemplate) return;
        for (GameObject* r : in.roots)
            if (r->name() == "Positions" && r->children().size() < 3)
                report.error(r, "children", "a level needs at least three sarcophagus positions, it has " +
                                                std::to_string(r->children().size()));
    });
    // Two children where the rule wants three; the file is otherwise valid, so the single error
    // must come from the rule.
    write("scenes/level.json", R"({"objects": [{"name": "Positions", "children": [{"name": "P1"}, {"name": "P2"}]}]})");
    CheckResult r = checkFiles({(root / "scenes/level.json").string()});
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0].text(), (root / "scenes/level.json").string() +
                                      ": Positions: children: a level needs at least three sarcophagus positions, it has 2");
    World world;
    EXPECT_EQ(loadScene(world, "scenes/level.json").size(), 1u) << "and at every load";
    // A scene refused by a rule leaves none of its objects in the world.
    EXPECT_EQ(world.find("Positions"), nullptr);
}

TEST(CheckTestData, TheEngineTestScenesAndTemplatesAreClean) {
    registerDataTestTypes(TOMBLIGHT_SOURCE_DIR "/assets");
    CheckResult r = checkFiles({TOMBLIGHT_SOURCE_DIR "/assets/scenes/test", TOMBLIGHT_SOURCE_DIR "/assets/templates/test"});
    // The count is fixed, so adding or removing a file in either folder means changing it; it also
    // catches a check that silently finds nothing.
    EXPECT_EQ(r.files, 9u);
    for (auto& e : r.errors) ADD_FAILURE() << e.text();
}

}  // namespace
}  // namespace tl::test
