// The validator's language rules: a label, object or dialogue in one language and not the other
// is an error naming the scene, the object and the field; so is a label with words that no
// language list shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "dialogue/DialogueTypes.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/ValidationRules.h"
#include "platform/ui/UiTypes.h"
#include "progress/LanguageRules.h"
#include "progress/ProgressTypes.h"

namespace tl {
namespace {

// Doubles as an snprintf format: the %s takes the LanguageManager's fields as JSON, and a literal
// percent sign added here would have to be doubled.
constexpr const char* kSwitcher = R"({"name": "Language", "components": {"LanguageManager": {%s}}})";

// The name and text are pasted in unescaped, so a double quote or backslash in either would change
// or break the JSON.
std::string label(const std::string& name, const std::string& text) {
    return R"({"name": ")" + name + R"(", "components": {"Text": {"text": ")" + text + R"("}}})";
}

// Puts the switcher and a Canvas side by side at the root, so a label passed in canvasChildren
// gets a path such as Canvas/TitleEn, the form the language lists use. Objects in `more` become
// further roots, with the comma added only when there are some. The filled switcher must stay
// under 1024 bytes: snprintf cuts what is longer, which would leave the JSON unclosed.
std::string scene(const std::string& lists, const std::string& canvasChildren, const std::string& more = "") {
    char switcher[1024];
    std::snprintf(switcher, sizeof switcher, kSwitcher, lists.c_str());
    return std::string(R"({"objects": [)") + switcher + R"(, {"name": "Canvas", "children": [)" + canvasChildren + "]}" +
           (more.empty() ? "" : ", " + more) + "]}";
}

class LanguageRulesTest : public ::testing::Test {
protected:
    World world;
    LanguageRulesTest() {
        registerUiTypes();
        registerProgressTypes();
        registerDialogueTypes();
        registerLanguageRules();
    }
    // The fixed file name given here is why the expected messages below start with
    // scenes/level.json. CheckOnly asks the loader for its findings alone.
    std::vector<std::string> errors(const std::string& text) {
        std::vector<std::string> out;
        for (const DataError& e : loadSceneText(world, text, "scenes/level.json", LoadMode::CheckOnly)) out.push_back(e.text());
        return out;
    }
};

// Holds the cases that must stay silent. TitleSp counts as the twin of TitleEn, so Sp serves as a
// Spanish ending as well as Es. The Line labels are in no list themselves but sit under listed
// objects. Timer is in no list at all, yet passes because 0:00 holds no words, and a Dialogue
// without sentences has nothing to pair.
TEST_F(LanguageRulesTest, TwinsInBothLanguagesPass) {
    const std::string text = scene(
        R"("englishTexts": ["Canvas/TitleEn"], "spanishTexts": ["Canvas/TitleSp"], "english": ["Canvas/HintEn"],
           "spanish": ["Canvas/HintEs"])",
        label("TitleEn", "Escape!") + ", " + label("TitleSp", "¡Escapa!") + R"(, {"name": "HintEn", "children": [)" +
            label("Line", "Tap it") + R"(]}, {"name": "HintEs", "children": [)" + label("Line", "Tócalo") + "]}, " +
            label("Timer", "0:00"),
        R"({"name": "Zone", "components": {"Dialogue": {"sentences": ["Hi."], "sentencesEs": ["Hola."]}}},
           {"name": "Silent", "components": {"Dialogue": {}}})");
    // Comparing with an empty vector, rather than asking whether the result is empty, makes a
    // failure print the unexpected messages.
    EXPECT_EQ(errors(text), std::vector<std::string>{});
}

// Each `error` is the start of a message, not always the whole of it: the lone Spanish label's
// text, for one, stops after the name of the missing twin.
TEST_F(LanguageRulesTest, OneLanguageWithoutTheOtherIsNamed) {
    struct Case {
        const char* what;
        std::string text;
        std::string error;
    } cases[] = {
        {"English label alone",
         scene(R"("englishTexts": ["Canvas/TitleEn"])", label("TitleEn", "Escape!")),
         "scenes/level.json: Canvas/TitleEn: Text.text: shown in English only: no Spanish label \"TitleEs\" beside it "
         "in the LanguageManager's spanishTexts"},
        {"Spanish twin in another place",
         scene(R"("englishTexts": ["Canvas/TitleEn"], "spanishTexts": ["Canvas/Panel/TitleEs"])",
               label("TitleEn", "Escape!") + R"(, {"name": "Panel", "children": [)" + label("TitleEs", "¡Escapa!") + "]}"),
         "scenes/level.json: Canvas/Panel/TitleEs: Text.text: shown in Spanish only: no English label \"TitleEn\""},
        {"Spanish object alone",
         scene(R"("spanish": ["Canvas/HintEs"])", R"({"name": "HintEs"})"),
         "scenes/level.json: Canvas/HintEs: LanguageManager.spanish: shown in Spanish only: no English object \"HintEn\""},
        {"a name without its language",
         scene(R"("englishTexts": ["Canvas/Title"], "spanishTexts": ["Canvas/TitleEs"])",
               label("Title", "Escape!") + ", " + label("TitleEs", "¡Escapa!")),
         "scenes/level.json: Canvas/Title: Text.text: the English label \"Title\" must be named with En at the end"},
        {"an empty twin",
         scene(R"("englishTexts": ["Canvas/TitleEn"], "spanishTexts": ["Canvas/TitleEs"])",
               label("TitleEn", "Escape!") + ", " + label("TitleEs", "")),
         "scenes/level.json: Canvas/TitleEs: Text.text: a label of a language list shows nothing"},
        {"a dialogue in English only",
         scene("", "", R"({"name": "Zone", "components": {"Dialogue": {"sentences": ["Hi.", "Walk."]}}})"),
         "scenes/level.json: Zone: Dialogue.sentencesEs: 2 sentences in English and none in Spanish"},
        {"a dialogue in Spanish only",
         scene("", "", R"({"name": "Zone", "components": {"Dialogue": {"sentencesEs": ["Hola."]}}})"),
         "scenes/level.json: Zone: Dialogue.sentences: 1 sentence in Spanish and none in English"},
        {"an empty sentence",
         scene("", "", R"({"name": "Zone", "components": {"Dialogue": {"sentences": ["Hi."], "sentencesEs": [""]}}})"),
         "scenes/level.json: Zone: Dialogue.sentencesEs[0]: an empty sentence"},
        {"words outside every list",
         scene("", label("Play", "Play")),
         "scenes/level.json: Canvas/Play: Text.text: \"Play\" is shown whatever the language"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto found = errors(c.text);
        // Stops this test here when nothing was found, since found[0] is read below.
        ASSERT_FALSE(found.empty());
        // rfind with position 0 can match only at the start, so this tests for a prefix. Any
        // message may match, because a broken pair can be reported from both sides: with TitleEs
        // under Canvas/Panel, TitleEn lacks its twin as well.
        const bool named = std::any_of(found.begin(), found.end(), [&](const std::string& e) { return e.rfind(c.error, 0) == 0; });
        EXPECT_TRUE(named) << found[0];
        EXPECT_LE(found.size(), 2u) << "each side of a broken pair at most";
    }
}

// The label's words are in no language list, which in a scene is an error, as the "words outside
// every list" case above shows. In a template the same label must give none.
TEST_F(LanguageRulesTest, ATemplatesLabelsAreLeftToTheScenesThatCopyIt) {
    const std::string text = R"({"object": {"name": "Hint", "children": [)" + label("Line", "Tap it") + "]}}";
    EXPECT_TRUE(checkTemplateText(world, text, "templates/Hint.json").empty());
}

}  // namespace
}  // namespace tl
