/*
 * Checks scene and template data for text that exists in one language only. checkLanguages walks
 * the object trees once, compares the lists of the switchers it meets, checks dialogue sentences
 * and collects the labels. After the walk, and only for scenes, it reports labels with letters
 * that no switcher controls. Findings go to the RuleReport, and a problem does not stop the
 * remaining checks.
 */
#include "progress/LanguageRules.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>

#include "dialogue/Dialogue.h"
#include "platform/data/ValidationRules.h"
#include "platform/ui/Text.h"
#include "progress/LanguageManager.h"

namespace tl {

namespace {

// Parent first, then the children, to any depth.
void visit(GameObject& o, const std::function<void(GameObject&)>& fn) {
    fn(o);
    for (auto& child : o.children()) visit(*child, fn);
}

bool endsWith(const std::string& s, const std::string& end) {
    // Strictly longer, so that a name that is nothing but "En" does not match and a stem is never
    // empty.
    return s.size() > end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

/// The names a twin in the other language may have: TitleEn <-> TitleEs or TitleSp.
std::vector<std::string> twinNames(const std::string& name, bool english) {
    // TitleEn gives TitleEs and TitleSp; TitleSp gives TitleEn; Title gives nothing, which
    // checkTwins reports as a naming error.
    if (english) {
        if (!endsWith(name, "En")) return {};
        const std::string stem = name.substr(0, name.size() - 2);
        return {stem + "Es", stem + "Sp"};
    }
    for (const char* end : {"Es", "Sp"})
        if (endsWith(name, end)) return {name.substr(0, name.size() - 2) + "En"};
    return {};
}

/// One language list of a LanguageManager, as the objects it names.
struct LanguageList {
    const char* field;
    bool english;
    std::vector<const GameObject*> objects;
};

/// Checks that every object of `list` has its twin in `other`, beside it.
void checkTwins(const LanguageList& list, const LanguageList& other, const char* kind, RuleReport& report) {
    const char* language = list.english ? "English" : "Spanish";
    const char* otherLanguage = list.english ? "Spanish" : "English";
    for (const GameObject* o : list.objects) {
        const std::vector<std::string> names = twinNames(o->name(), list.english);
        // A label's language is its text; an object's is its place in the switcher's list.
        const std::string where = std::string(kind) == "label" ? std::string("Text.text") : std::string("LanguageManager.") + list.field;
        if (names.empty()) {
            report.error(o, where,
                         std::string("the ") + language + " " + kind + " \"" + o->name() + "\" must be named with " +
                             (list.english ? "En" : "Es or Sp") + " at the end, so that its " + otherLanguage +
                             " twin can be found");
            continue;
        }
        // A twin needs both the same parent and a fitting name: for StartEn, a StartEs elsewhere
        // in the scene does not count.
        const bool found = std::any_of(other.objects.begin(), other.objects.end(), [&](const GameObject* t) {
            return t->parent() == o->parent() && std::find(names.begin(), names.end(), t->name()) != names.end();
        });
        // names is not empty here, so front exists; for an English object the message proposes the
        // Es name.
        if (!found)
            report.error(o, where,
                         std::string("shown in ") + language + " only: no " + otherLanguage + " " + kind + " \"" +
                             names.front() + "\" beside it in the LanguageManager's " + other.field);
    }
}

// Empty references are dropped, and a label is represented by the object it sits on, so that
// labels and objects go through the same checks.
template <class T>
std::vector<const GameObject*> objectsOf(const std::vector<Ref<T>>& refs) {
    std::vector<const GameObject*> out;
    for (const auto& r : refs) {
        if constexpr (std::is_same_v<T, GameObject>) {
            if (r) out.push_back(r.get());
        } else {
            if (r) out.push_back(&r->gameObject());
        }
    }
    return out;
}

bool hasLetters(const std::string& s) {
    // Any letter: ASCII ones, or the first byte of a multi-byte UTF-8 letter (á, ñ, ¿...).
    return std::any_of(s.begin(), s.end(), [](char c) {
        // isalpha is undefined for negative values, which a plain char may hold for bytes above
        // 0x7F. Continuation bytes (0x80 to 0xBF) do not count, but in UTF-8 a lead byte comes
        // before them: "3/10" has no letters, while "¿" (C2 BF) passes by its C2.
        const auto b = static_cast<unsigned char>(c);
        return std::isalpha(b) || b >= 0xC0;
    });
}

void checkSentences(GameObject& o, const Dialogue& d, RuleReport& report) {
    // Both lists empty is allowed, and so are different lengths; one filled and the other empty is
    // reported, against the empty one.
    const bool en = !d.sentences.empty(), es = !d.sentencesEs.empty();
    if (en != es)
        report.error(&o, en ? "Dialogue.sentencesEs" : "Dialogue.sentences",
                     std::to_string(en ? d.sentences.size() : d.sentencesEs.size()) +
                         ((en ? d.sentences.size() : d.sentencesEs.size()) == 1 ? " sentence in " : " sentences in ") +
                         (en ? "English" : "Spanish") + " and none in " + (en ? "Spanish" : "English"));
    for (const auto* list : {&d.sentences, &d.sentencesEs})
        for (std::size_t i = 0; i < list->size(); ++i)
            if ((*list)[i].empty())
                report.error(&o, std::string(list == &d.sentences ? "Dialogue.sentences" : "Dialogue.sentencesEs") + "[" +
                                     std::to_string(i) + "]",
                             "an empty sentence");
}

void checkLanguages(const RuleInput& in, RuleReport& report) {
    // This set and the labels are filled during the walk and compared after it, because a switcher
    // may come later in the tree than a label it controls.
    std::set<const GameObject*> controlled;  // objects whose language a switcher decides
    std::vector<std::pair<GameObject*, const ui::Text*>> labels;
    for (GameObject* root : in.roots)
        visit(*root, [&](GameObject& o) {
            for (const LanguageManager* lm : o.getComponents<LanguageManager>()) {
                const LanguageList lists[] = {{"englishTexts", true, objectsOf(lm->englishTexts)},
                                              {"spanishTexts", false, objectsOf(lm->spanishTexts)},
                                              {"english", true, objectsOf(lm->english)},
                                              {"spanish", false, objectsOf(lm->spanish)}};
                // Checked in both directions, so that a missing twin is found whichever language
                // lacks it.
                checkTwins(lists[0], lists[1], "label", report);
                checkTwins(lists[1], lists[0], "label", report);
                checkTwins(lists[2], lists[3], "object", report);
                checkTwins(lists[3], lists[2], "object", report);
                for (const auto& list : lists) controlled.insert(list.objects.begin(), list.objects.end());
                for (const auto* texts : {&lm->englishTexts, &lm->spanishTexts})
                    for (const auto& t : *texts)
                        if (t && t->text.empty()) report.error(&t->gameObject(), "Text.text", "a label of a language list shows nothing");
            }
            for (const Dialogue* d : o.getComponents<Dialogue>()) checkSentences(o, *d, report);
            for (const ui::Text* t : o.getComponents<ui::Text>()) labels.emplace_back(&o, t);
        });
    if (in.isTemplate) return;  // a template's labels are listed by the scenes that copy it
    for (const auto& [o, t] : labels) {
        if (!hasLetters(t->text)) continue;  // numbers and signs read the same in both languages
        bool underSwitch = false;
        // Starts at the label itself and goes up to the root: an object in a switcher's list
        // covers everything below it.
        for (const GameObject* up = o; up && !underSwitch; up = up->parent()) underSwitch = controlled.count(up) > 0;
        if (!underSwitch)
            report.error(o, "Text.text",
                         "\"" + t->text + "\" is shown whatever the language; give it a twin in the other language and "
                         "list both in the scene's LanguageManager");
    }
}

}  // namespace

// Has to be called before the rule can run: nothing else here passes checkLanguages on.
void registerLanguageRules() { ValidationRules::instance().add(kLanguageRule, checkLanguages); }

}  // namespace tl
