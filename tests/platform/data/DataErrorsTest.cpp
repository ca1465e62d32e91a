// Every kind of bad data gives an error naming the file, the object path and the field, and saying
// what was expected; every error of a file is collected.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>

#include "TestTypes.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TemplateLibrary.h"

namespace tl::test {
namespace {

// Feeds broken scene text to loadSceneText and checks the DataErrors that come back. A table of
// small faults runs through one parameterized test, which wraps each snippet into a whole file,
// loads it and compares the last error with the row. The plain fixture tests cover syntax errors,
// the order in which several errors are listed, templates that copy themselves and the cap on
// objects per file. Both fixtures register the test types first, because the texts name those
// components and assets. Tests that need template files write them to a scratch folder and point
// the shared AssetLoaders there, and the next set-up points it back.
struct BrokenCase {
    // Also becomes the test's name once everything but letters and digits is replaced, so two rows
    // must not differ only in punctuation.
    const char* what;
    const char* objects;  // the scene's "objects" list, or a whole file when it starts with '{'
    // Names joined by slashes; an object without a usable name is given by its place in the list,
    // such as objects[0], and a fault in the layout has the path "layout".
    const char* path;
    // Component and field joined by a dot, with an index for a list element, as in
    // Probe.counts[1]. A fault in the object itself gives the bare key, such as layer.
    const char* field;
    const char* message;  // a part of the message
};

// The test looks at the last error of the load, so a row's fault must be the last one reported.
// Some messages list the registered component types, Probe's operations or the number of known
// fields, so a change to the types in TestTypes.h can change the text expected here.
const BrokenCase kCases[] = {
    {"unknown component", R"([{"name": "A", "components": {"Probee": {}}}])", "A", "Probee",
     "unknown component type; expected BoxCollider, Counter or Probe"},
    {"unknown field", R"([{"name": "A", "components": {"Probe": {"cont": 1}}}])", "A", "Probe.cont",
     "unknown field; did you mean count? (23 are known)"},
    {"wrong type", R"([{"name": "A", "components": {"Probe": {"count": "three"}}}])", "A", "Probe.count",
     "expected a whole number, got \"three\""},
    {"fraction for an int", R"([{"name": "A", "components": {"Probe": {"count": 1.5}}}])", "A", "Probe.count",
     "expected a whole number, got 1.5"},
    {"short vector", R"([{"name": "A", "components": {"Probe": {"offset": [1]}}}])", "A", "Probe.offset",
     "expected [x, y], got a list of 1"},
    {"bad list element", R"([{"name": "A", "components": {"Probe": {"counts": [1, true]}}}])", "A", "Probe.counts[1]",
     "expected a whole number, got true"},
    {"dangling reference", R"([{"name": "A", "components": {"Probe": {"target": "Canvas/HUD"}}}])", "A", "Probe.target",
     "no object \"Canvas/HUD\": the file has no root object named \"Canvas\""},
    {"dangling child", R"([{"name": "A", "components": {"Probe": {"target": "A/B"}}}])", "A", "Probe.target",
     "\"A\" has no child named \"B\""},
    {"missing component on target", R"([{"name": "A", "components": {"Probe": {"counter": "A"}}}])", "A",
     "Probe.counter", "\"A\" has no Counter component"},
    {"child without the component", R"([{"name": "A", "components": {"Probe": {"hearts": ["A/*"]}},
        "children": [{"name": "C", "components": {"Counter": {}}}, {"name": "D"}]}])", "A", "Probe.hearts[0]",
     "\"A/D\" has no Counter component"},
    {"duplicate name on a path", R"([{"name": "A", "components": {"Probe": {"target": "A/Dup"}},
        "children": [{"name": "Dup"}, {"name": "Dup"}]}])", "A", "Probe.target",
     "the path \"A/Dup\" is ambiguous: \"A\" has 2 objects named \"Dup\""},
    {"missing asset", R"([{"name": "A", "components": {"Probe": {"icon": "missing/x"}}}])", "A", "Probe.icon",
     "cannot load testasset \"missing/x\": no test asset there"},
    {"asset outside the assets folder", R"([{"name": "A", "components": {"Probe": {"icon": "../secret"}}}])", "A",
     "Probe.icon", "must not leave the assets folder"},
    {"missing template in a field", R"([{"name": "A", "components": {"Probe": {"spawn": "Nope"}}}])", "A", "Probe.spawn",
     "template \"Nope\" cannot be used"},
    {"missing template to copy", R"([{"template": "test/Nope"}])", "objects[0]", "template",
     "template \"test/Nope\" cannot be used"},
    {"unknown operation", R"([{"name": "A", "components": {"Probe": {"onClick":
        {"target": "A", "component": "Probe", "operation": "Fly"}}}}])", "A", "Probe.onClick",
     "Probe has no operation \"Fly\"; expected Confirm, SetSpeed, Toggle, Say or Ping"},
    {"argument of the wrong kind", R"([{"name": "A", "components": {"Probe": {"onClick":
        {"target": "A", "component": "Probe", "operation": "Confirm", "arg": "yes"}}}}])", "A", "Probe.onClick",
     "Probe.Confirm takes an int, got \"yes\""},
    {"argument to an operation without one", R"([{"name": "A", "components": {"Probe": {"onClick":
        {"target": "A", "component": "Probe", "operation": "Ping", "arg": 1}}}}])", "A", "Probe.onClick",
     "Probe.Ping takes no argument"},
    {"binding target without the component", R"([{"name": "A", "components": {"Probe": {"onClick":
        {"target": "A", "component": "Counter", "operation": "Hit"}}}}])", "A", "Probe.onClick",
     "\"A\" has no Counter component"},
    {"layer out of range", R"([{"name": "A", "layer": 40}])", "A", "layer", "expected a layer from 0 to 31, got 40"},
    {"missing name", R"([{"tag": "X"}])", "objects[0]", "name", "expected a name"},
    {"unknown key", R"([{"name": "A", "colour": 1}])", "A", "colour", "unknown key \"colour\""},
    {"bad transform", R"([{"name": "A", "transform": {"position": "here"}}])", "A", "transform.position",
     "expected [x, y] or [x, y, z]"},
    {"override of a missing child", R"([{"template": "test/Torch", "overrides": {"Smoke": {"active": false}}}])", "Torch",
     "overrides.\"Smoke\"", "\"Torch\" has no child named \"Smoke\""},
    {"ragged layout row", R"({"objects": [], "layout": {"rows": ["##", "#"], "legend": {"#": {"tile": "wall"}}}})",
     "layout", "rows[1]", "is 1 cells wide; the first row is 2"},
    {"character missing from the legend", R"({"objects": [], "layout": {"rows": ["#x"],
        "legend": {"#": {"tile": "wall"}}}})", "layout", "rows[0]", "column 1: 'x' is not in the legend; expected '#'"},
    {"marker on a wall", R"({"objects": [], "layout": {"rows": ["M"],
        "legend": {"M": {"tile": "wall", "place": {"template": "test/Start"}}}}})", "layout", "legend.\"M\".tile",
     "a marker cell is floor"},
    {"marker parent missing", R"({"objects": [], "layout": {"rows": ["M"],
        "legend": {"M": {"parent": "Traps", "place": {"template": "test/Start"}}}}})", "layout", "legend.\"M\".parent",
     "no object \"Traps\""},
};

// GoogleTest builds a new fixture for each row, so every row starts with an empty World and cannot
// see objects of an earlier one.
class DataErrorsTest : public ::testing::TestWithParam<BrokenCase> {
protected:
    // The macro is a string literal that the compiler joins with "/assets". Rows that copy
    // test/Torch or test/Start need this root, as those templates are read from the folder below
    // it.
    void SetUp() override { registerDataTestTypes(TOMBLIGHT_SOURCE_DIR "/assets"); }
    World world;
};

TEST_P(DataErrorsTest, NamesFilePathAndFieldAndWhatWasExpected) {
    const BrokenCase& c = GetParam();
    // A row holding [{"tag": "X"}] becomes {"objects": [{"tag": "X"}]}. The layout rows start with
    // a brace and pass unchanged, because "layout" stands beside "objects" and not inside it.
    const std::string text = c.objects[0] == '{' ? c.objects : std::string("{\"objects\": ") + c.objects + "}";
    DataErrors errors = loadSceneText(world, text, "broken.json");
    // Stops the test here when nothing was reported, since back() on an empty list is undefined.
    ASSERT_FALSE(errors.empty()) << c.what;
    const DataError& e = errors.back();  // a missing template's own errors come first
    // Holds for the template rows too: the last error belongs to the scene that asked for the
    // template, whatever the template's own file reported before it.
    EXPECT_EQ(e.file, "broken.json");
    EXPECT_EQ(e.path, c.path) << e.text();
    EXPECT_EQ(e.field, c.field) << e.text();
    // Only a part has to match, so a row can leave out wording that comes before or after the
    // piece it cares about.
    EXPECT_NE(e.message.find(c.message), std::string::npos) << e.text();
    // A discarded object can stay in the list of roots until the frame ends, so a root already
    // marked as destroying counts as gone.
    EXPECT_TRUE(world.roots().empty() || world.roots().front()->destroying()) << "nothing of it stays";
}

// The last argument names each test after its row: "missing asset" becomes missing_asset, since
// GoogleTest accepts only letters, digits and underscores there. Without it the rows would be told
// apart by number alone.
INSTANTIATE_TEST_SUITE_P(Table, DataErrorsTest, ::testing::ValuesIn(kCases), [](const ::testing::TestParamInfo<BrokenCase>& param) {
    std::string name = param.param.what;
    // Changes the copy in place. The cast is needed because isalnum is undefined for a negative
    // char.
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

// Separate from the table's fixture because GetParam() has no value in a TEST_F; these tests bring
// their own text.
class DataErrorsFile : public ::testing::Test {
protected:
    // AssetLoaders is one instance for the whole process and two tests below move its root to a
    // scratch folder, so each test has to set it again.
    void SetUp() override { registerDataTestTypes(TOMBLIGHT_SOURCE_DIR "/assets"); }
    World world;
};

// Parsing ends at the first syntax error, so exactly one error is expected and no object is looked
// at.
TEST_F(DataErrorsFile, ASyntaxErrorGivesLineAndColumn) {
    DataErrors errors = loadSceneText(world, "{\n  \"objects\": [\n    {\"name\": \"A\",, }\n  ]\n}", "bad.json");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].line, 3);
    // Columns count from 1: four spaces, the brace at 5, the first comma at 17 and the second at
    // 18.
    EXPECT_EQ(errors[0].column, 18) << "the second comma";
    // rfind with start 0 can match only at the beginning, so this tests for a prefix and leaves
    // the parser's own wording open.
    EXPECT_EQ(errors[0].text().rfind("bad.json:3:18: ", 0), 0u) << errors[0].text();
}

TEST_F(DataErrorsFile, ANumberTooLargeIsASyntaxErrorWithItsPlace) {
    // A bare number would be wrong as an object too, but the text fails to parse before that can
    // be noticed.
    DataErrors errors = loadSceneText(world, "{\"objects\": [\n 1e999]}", "big.json");
    ASSERT_EQ(errors.size(), 1u);
    // The column is where the number ends: the space is column 1 and 1e999 fills columns 2 to 6.
    EXPECT_EQ(errors[0].text(), "big.json:2:6: number overflow parsing '1e999'");
}

TEST_F(DataErrorsFile, CommentsAreAllowed) {
    EXPECT_TRUE(loadSceneText(world, "// a scene\n{\"objects\": [/* none */]}", "c.json").empty());
}

TEST_F(DataErrorsFile, EveryErrorOfAFileIsCollected) {
    // Six faults spread over three objects, one of them a child. A load that gave up at the first
    // would report only the layer.
    const char* text = R"({"objects": [
        {"name": "A", "layer": -1, "components": {"Probe": {"count": false, "target": "Nowhere", "nope": 1}}},
        {"name": "B", "components": {"Nothing": {}}, "children": [{"name": "C", "active": "yes"}]}]})";
    DataErrors errors = loadSceneText(world, text, "many.json");
    std::vector<std::string> where;
    for (auto& e : errors) where.push_back(e.path + " " + e.field);
    // Path and field are compared in order. "Nowhere" stands before "nope" in the text but is
    // reported last, even after B and its child, because references wait for a second pass. The
    // child shows the joined path B/C.
    EXPECT_EQ(where, (std::vector<std::string>{"A layer", "A Probe.count", "A Probe.nope", "B Nothing", "B/C active",
                                               "A Probe.target"}))
        << "references are checked after every object exists";
}

TEST_F(DataErrorsFile, AMarkerRepeatsItsErrorOnlyOnce) {
    // Each of the three cells places a copy with the same wrong count, so the loader meets one
    // fault three times.
    const char* text = R"({"objects": [], "layout": {"rows": ["MMM"],
        "legend": {"M": {"place": {"template": "test/Start", "components": {"Probe": {"count": "x"}}}}}}})";
    DataErrors errors = loadSceneText(world, text, "markers.json");
    ASSERT_EQ(errors.size(), 1u) << "three copies, one error";
    // The path is the copied object's own name; it does not say which cell the copy came from.
    EXPECT_EQ(errors[0].path, "Start");
}

// Loop has Via as a child and Via has Loop, so copying either would never end. The load must
// return with errors instead of recursing.
TEST_F(DataErrorsFile, TemplatesThatCopyThemselvesAreRefused) {
    namespace fs = std::filesystem;
    const fs::path root = scratchFolder("cycle");
    fs::create_directories(root / "templates");
    // The temporary stream is destroyed at the end of the statement, which writes and closes the
    // file before the loader opens it.
    std::ofstream(root / "templates/Loop.json") << R"({"object": {"name": "Loop", "children": [{"template": "Via"}]}})";
    std::ofstream(root / "templates/Via.json") << R"({"object": {"name": "Via", "children": [{"template": "Loop"}]}})";
    // Has to come before the load, as the name "Loop" is looked up as templates/Loop.json below
    // this root.
    AssetLoaders::instance().setRoot(root);
    DataErrors errors = loadSceneText(world, R"({"objects": [{"template": "Loop"}]})", "cycle.json");
    bool named = false;
    // The message may stand anywhere in the list, because each template that fails on the way out
    // can add an error of its own.
    for (auto& e : errors) named = named || e.message.find("would contain a copy of itself") != std::string::npos;
    EXPECT_TRUE(named);
    // Position 0 means the message starts with these words; the scene's own complaint comes last,
    // after those of the templates.
    EXPECT_EQ(errors.back().message.find("template \"Loop\" cannot be used"), 0u) << errors.back().text();
    fs::remove_all(root);
}

TEST_F(DataErrorsFile, TemplatesThatDoubleEachOtherStopAtTheCapNamingTheChain) {
    namespace fs = std::filesystem;
    const fs::path root = scratchFolder("doubling");
    fs::create_directories(root / "templates");
    // T1 is a single object and every later one is an object with two copies of the one before, so
    // Tk holds 2^k - 1 objects: T6 has 63 and T7 has 127. Ten small files would grow to 1023
    // objects.
    for (int k = 1; k <= 10; ++k) {
        const std::string next = "{\"template\": \"T" + std::to_string(k - 1) + "\"}";
        // T1 gets an empty child list, which ends the chain; the T0 that next names for k = 1 is
        // not used.
        std::ofstream(root / ("templates/T" + std::to_string(k) + ".json"))
            << "{\"object\": {\"name\": \"T" << k << "\", \"children\": [" << (k > 1 ? next + ", " + next : "") << "]}}";
    }
    AssetLoaders::instance().setRoot(root);
    world.system<TemplateLibrary>().maxObjectsPerFile = 100;  // T7 has 127 objects, T10 1023
    DataErrors errors = loadSceneText(world, R"({"objects": [{"template": "T10"}]})", "bomb.json");
    ASSERT_FALSE(errors.empty());
    // The error belongs to the innermost file that breaks the cap. T6 fits with its 63 objects, so
    // T7 is the first to fail, and its error comes before those of the templates around it.
    EXPECT_EQ(errors[0].file, (root / "templates/T7.json").string());
    // T7's own object and its first T6 make 64, which fits. The second T6 would bring it to 127,
    // past 100, so the second child is named.
    EXPECT_EQ(errors[0].path, "T7/children[1]");
    EXPECT_EQ(errors[0].field, "template");
    EXPECT_EQ(errors[0].message, "copying \"T6\" (63 objects) would take this file past 100 objects; the chain of "
                                 "copies: \"T10\" > \"T9\" > \"T8\" > \"T7\" > \"T6\"");
    EXPECT_EQ(errors.back().message.find("template \"T10\" cannot be used"), 0u) << errors.back().text();
    // Discarded objects leave the list of roots only when the frame ends, so this must come before
    // the check.
    world.endFrame();
    EXPECT_TRUE(world.roots().empty()) << "nothing of the scene is kept";
    fs::remove_all(root);
}

// Errors of repeated marker copies are silenced, yet here the first two copies succeed and the cap
// is met only by the third. That error must still be heard.
TEST_F(DataErrorsFile, MarkerCopiesPastTheCapAreAnErrorThoughLaterCopiesAreQuiet) {
    world.system<TemplateLibrary>().maxObjectsPerFile = 3;  // the walls object and two copies
    const char* text = R"({"objects": [], "layout": {"rows": ["MMMMM"],
        "legend": {"M": {"place": {"template": "test/Start"}}}}})";
    DataErrors errors = loadSceneText(world, text, "markers.json");
    // The fourth and fifth cells are past the cap as well but add nothing to the list.
    ASSERT_EQ(errors.size(), 1u);
    // Cells are given as column and row from 0, so (2,0) is the third M of the first row.
    EXPECT_EQ(errors[0].path, "layout/'M'(2,0)");
    EXPECT_EQ(errors[0].message.find("copying \"test/Start\" (1 object) would take this file past 3 objects"), 0u)
        << errors[0].message;
}

}  // namespace
}  // namespace tl::test
