// A scene's texts live beside it in both languages; fields take them by name and language, and
// every flaw names the file, the place and what was expected.
#include <gtest/gtest.h>

#include <fstream>

#include "TestTypes.h"
#include "platform/data/CheckFiles.h"
#include "platform/data/SceneLoader.h"

namespace tl::test {
namespace {

class TextTableTest : public ::testing::Test {
protected:
    // Initialised before the constructor body runs, which already uses it as the asset root.
    std::filesystem::path root = scratchFolder("texts");
    World world;

    TextTableTest() {
        registerDataTestTypes(root.string());
        // An output stream creates files but not folders, so without this every write would fail
        // silently.
        std::filesystem::create_directories(root / "scenes");
    }
    // Runs after a failed assertion too, so the folder does not outlive the test.
    ~TextTableTest() override { std::filesystem::remove_all(root); }

    void write(const std::string& path, const std::string& text) { std::ofstream(root / path) << text; }
    // Empty texts mean that no table is written. A table from an earlier call stays on disk, so a
    // caller that loads repeatedly must remove it first.
    DataErrors load(const std::string& scene, const std::string& texts) {
        write("scenes/level.json", scene);
        if (!texts.empty()) write("scenes/level.texts.json", texts);
        return loadScene(world, "scenes/level.json");
    }
    // Joins the errors one to a line, for searching and for failure output.
    static std::string all(const DataErrors& errors) {
        std::string s;
        for (const auto& e : errors) s += e.text() + "\n";
        return s;
    }
};

// Holds one plain text and one list of sentences, so that both kinds of field, and a mix-up of the
// two, can be tried with it.
constexpr const char* kTexts = R"({ "texts": {
    "title": { "en": "The mummy has awoken!", "es": "¡La momia ha despertado! ¿Y ahora?" },
    "talk": { "en": ["Walk.", "Run."], "es": ["Camina.", "Corre: ñandú, pingüino, acción."] } } })";

TEST_F(TextTableTest, FieldsTakeTextsAndSentencesByNameAndLanguage) {
    const DataErrors errors = load(R"({"objects": [
        {"name": "En", "components": {"Probe": {"label": {"en": "title"}, "names": {"en": "talk"}}}},
        {"name": "Es", "components": {"Probe": {"label": {"es": "title"}, "names": {"es": "talk"}}}}]})",
                                   kTexts);
    ASSERT_TRUE(errors.empty()) << all(errors);
    Probe& en = *at(world, "En")->getComponent<Probe>();
    Probe& es = *at(world, "Es")->getComponent<Probe>();
    EXPECT_EQ(en.label, "The mummy has awoken!");
    EXPECT_EQ(en.names, (std::vector<std::string>{"Walk.", "Run."}));
    EXPECT_EQ(es.label, "¡La momia ha despertado! ¿Y ahora?");
    EXPECT_EQ(es.names[1], "Corre: ñandú, pingüino, acción.") << "the letters arrive as written, in UTF-8";
}

TEST_F(TextTableTest, EveryFlawNamesWhereItIs) {
    // The first five rows have a fault in how the scene asks for a text, so the error belongs to
    // level.json. In the other four the table itself is bad and is named instead, although the
    // scene's request is fine.
    struct Case {
        const char* what;
        const char* field;  // the Probe's value
        const char* texts;  // "" for no table file
        const char* file;   // the file the error belongs to
        const char* place;  // path and field of the error
        const char* message;
    } cases[] = {
        {"no table", R"("label": {"en": "title"})", "", "level.json", "A: Probe.label",
         "needs a readable text table \"" },
        {"unknown name", R"("label": {"en": "titel"})", kTexts, "level.json", "A: Probe.label", "no text \"titel\" in "},
        {"unknown language", R"("label": {"fr": "title"})", kTexts, "level.json", "A: Probe.label",
         "has no fr (fr)"},
        {"a list where a text goes", R"("label": {"en": "talk"})", kTexts, "level.json", "A: Probe.label",
         "is a list of sentences; this field takes a text"},
        {"two names at once", R"("label": {"en": "title", "es": "title"})", kTexts, "level.json", "A: Probe.label",
         "as {\"en\": NAME} or {\"es\": NAME}"},
        {"an entry without Spanish", R"("label": {"en": "title"})", R"({"texts": {"title": {"en": "Hi"}}})",
         "level.texts.json", "texts: title", "has no Spanish (es)"},
        {"languages of two kinds", R"("label": {"en": "title"})",
         R"({"texts": {"title": {"en": "Hi", "es": ["Hola"]}}})", "level.texts.json", "texts: title.es",
         "is a list of sentences but the other language has a text"},
        {"an empty sentence", R"("names": {"en": "talk"})", R"({"texts": {"talk": {"en": ["Hi", ""], "es": ["Hola"]}}})",
         "level.texts.json", "texts: talk.en", "none of them empty"},
        {"a third language", R"("label": {"en": "title"})",
         R"({"texts": {"title": {"en": "Hi", "es": "Hola", "de": "Hallo"}}})", "level.texts.json", "texts: title",
         "\"de\" is not a language of the game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Otherwise the row without a table would find one left by an earlier row or an earlier
        // run of the loop.
        std::filesystem::remove(root / "scenes/level.texts.json");
        // The field goes inside the Probe's braces. The tail closes the Probe, the components and
        // the object, then the list, then the file.
        const DataErrors errors =
            load(std::string(R"({"objects": [{"name": "A", "components": {"Probe": {)") + c.field + "}}}]}", c.texts);
        const std::string text = all(errors);
        // The pieces form one run of text, such as "level.texts.json: texts: title.es", so file
        // and place must belong to the same error. The folder in front is left open.
        EXPECT_NE(text.find(std::string(c.file) + ": " + c.place), std::string::npos) << text;
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        // One World serves all rows, so this also clears it for the next one.
        world.endFrame();
        EXPECT_TRUE(world.roots().empty()) << "a scene with a bad text is not kept";
    }
}

TEST_F(TextTableTest, TheCheckerReadsTextTablesToo) {
    // A sound table beside the bad one: exactly one error below shows that it adds none.
    write("scenes/good.texts.json", kTexts);
    write("scenes/bad.texts.json", R"({"texts": {"exit": {"es": "¡Sal!"}}})");
    // Given only the folder, the checker has to find the tables by itself; neither has a scene
    // beside it.
    const CheckResult r = checkFiles({(root / "scenes").string()});
    ASSERT_EQ(r.errors.size(), 1u) << all(r.errors);
    EXPECT_NE(r.errors[0].text().find("bad.texts.json: texts: exit: has no English (en)"), std::string::npos)
        << r.errors[0].text();
}

}  // namespace
}  // namespace tl::test
