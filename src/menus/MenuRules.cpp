/*
 * Walks the object trees given to the data validator and reports each level panel whose lists are
 * too short or whose buttons cannot be pressed. registerMenuRules() hands checkMenus() to the
 * validator, which visits every object under each root and passes each LevelStats it finds to
 * checkLevelMap(). The checks only read the objects and write to the report.
 */
#include "menus/MenuRules.h"

#include <functional>
#include <string>

#include "menus/LevelStats.h"
#include "platform/data/ValidationRules.h"
#include "platform/ui/Button.h"

namespace tl {

namespace {

// Levels 0 to 10 of the shared lists; the further group begins at index 11.
constexpr std::size_t kMainGroup = 11;

// Parent first, then its children in order, whether or not an object is active.
void visit(GameObject& o, const std::function<void(GameObject&)>& fn) {
    fn(o);
    for (auto& child : o.children()) visit(*child, fn);
}

// Counts filled entries only, so an empty slot in a list is reported as a missing one.
template <class List>
std::size_t present(const List& list) {
    std::size_t n = 0;
    for (const auto& e : list) n += e ? 1 : 0;
    return n;
}

void checkLevelMap(GameObject& o, const LevelStats& s, RuleReport& report) {
    // The further group has no fixed size: four buttons there make 15 entries required in the
    // lists that serve both groups.
    const std::size_t all = kMainGroup + s.extraLevelsList.size();
    struct Row {
        const char* field;
        std::size_t have, want;
        const char* what;
    };
    // Rows using present() need filled entries; those using size() need only the slots, so an
    // empty reference there passes.
    const Row rows[] = {
        {"levelsList", present(s.levelsList), kMainGroup, "buttons of the main group, one per level"},
        {"level", present(s.level), all, "level records, the main group's and then the further group's"},
        {"starsTexts", present(s.starsTexts), all, "star labels, one per level of both groups"},
        {"timerTexts", present(s.timerTexts), all, "best-time labels, one per level of both groups"},
        {"relicText", s.relicText.size(), kMainGroup, "star labels, one per level of the main group"},
        {"timerText", s.timerText.size(), kMainGroup, "best-time labels, one per level of the main group"},
        {"bestTimeEn", s.bestTimeEn.size(), kMainGroup, "captions, one per level of the main group"},
        {"bestTimeEs", s.bestTimeEs.size(), kMainGroup, "captions, one per level of the main group"},
        {"relicImage", s.relicImage.size(), kMainGroup, "star icons, one per level of the main group"},
        {"timerImage", s.timerImage.size(), kMainGroup, "clock icons, one per level of the main group"},
        {"relicsNeeded", s.relicsNeeded.size(), kMainGroup, "markers, one per level of the main group"},
    };
    // Only a shortfall is an error; a longer list passes.
    for (const Row& r : rows)
        if (r.have < r.want)
            report.error(&o, std::string("LevelStats.") + r.field,
                         "expected " + std::to_string(r.want) + " " + r.what + ", found " + std::to_string(r.have));
    if (!s.totalStarsText) report.error(&o, "LevelStats.totalStarsText", "expected the label of the total of stars");
    // Empty entries are skipped, as the levelsList row above has already counted the main group's
    // gaps.
    for (const auto* list : {&s.levelsList, &s.extraLevelsList})
        for (const auto& b : *list)
            if (b && !b->getComponent<ui::Button>())
                report.error(&o, list == &s.levelsList ? "LevelStats.levelsList" : "LevelStats.extraLevelsList",
                             "\"" + b->path() + "\" has no Button to open its level");
}

void checkMenus(const RuleInput& in, RuleReport& report) {
    for (GameObject* root : in.roots)
        visit(*root, [&](GameObject& o) {
            for (const LevelStats* s : o.getComponents<LevelStats>()) checkLevelMap(o, *s, report);
        });
}

}  // namespace

void registerMenuRules() { ValidationRules::instance().add(kLevelMapRule, checkMenus); }

}  // namespace tl
