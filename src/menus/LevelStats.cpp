/*
 * Refreshes the level menu each time it is enabled, in passes whose order matters. Labels are
 * written first, then the buttons are opened or locked by stars, and last the buttons whose scene
 * does not exist are shut, overriding what the stars allowed. One index links a main button to its
 * texts, images and level data; further levels continue from index 11.
 */
#include "menus/LevelStats.h"

#include <array>

#include "menus/MenuVolumes.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "player/PlayerCanvas.h"
#include "progress/DataManager.h"

namespace tl {

void LevelStats::describe(TypeBuilder<LevelStats>& t) {
    t.field("levelsList", &LevelStats::levelsList)
        .field("level", &LevelStats::level)
        .field("extraLevelsList", &LevelStats::extraLevelsList)
        .field("starsTexts", &LevelStats::starsTexts)
        .field("timerTexts", &LevelStats::timerTexts)
        .field("totalStarsText", &LevelStats::totalStarsText)
        .field("unlockAllLevels", &LevelStats::unlockAllLevels)
        .field("relicImage", &LevelStats::relicImage)
        .field("timerImage", &LevelStats::timerImage)
        .field("relicText", &LevelStats::relicText)
        .field("timerText", &LevelStats::timerText)
        .field("bestTimeEn", &LevelStats::bestTimeEn)
        .field("bestTimeEs", &LevelStats::bestTimeEs)
        .field("relicsNeeded", &LevelStats::relicsNeeded);
}

namespace {

// Gives null for an index past the end as well as for an unset entry, so the lists in the level
// data may be shorter than the button list.
template <class T>
T* at(const std::vector<Ref<T>>& list, std::size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}

void setInteractable(GameObject* o, bool on) {
    if (!o) return;
    if (auto* b = o->getComponent<ui::Button>()) b->interactable = on;
}

// Star totals the main group's buttons 1..10 need; from button 2 on, the level before must hold a star.
constexpr std::array<int, 11> kThreshold{0, 1, 3, 5, 7, 9, 11, 13, 15, 17, 28};

}  // namespace

// Both conditions must hold. Button 4 needs 7 stars in total and at least one in level 3: 7 stars
// with none in level 3 keep it locked. Button 1 needs a total of 1 and skips the second condition.
// A level before that has no entry in s counts as having no star.
bool LevelStats::opens(int k, int t, const std::vector<int>& s) {
    if (k < 1 || k > 10) return false;
    if (t < kThreshold[static_cast<std::size_t>(k)]) return false;
    if (k == 1) return true;
    const auto before = static_cast<std::size_t>(k - 1);
    return before < s.size() && s[before] >= 1;
}

std::string LevelStats::bestTime(const ScriptableLevels& r) {
    return r.hasTime() ? PlayerCanvas::timeString(r.minTimer, r.secTimer) : "--:--";
}

void LevelStats::label(std::size_t i) {
    if (i >= level.size() || !level[i]) return;
    const ScriptableLevels& r = *level[i];
    ui::Text* stars = at(starsTexts, i);
    ui::Text* time = at(timerTexts, i);
    // A level without a time gets the placeholder, and its star text is left as it was.
    if (!r.hasTime()) {
        if (time) time->text = "--:--";
        return;
    }
    if (stars) stars->text = "x " + std::to_string(r.levelStats);
    if (time) time->text = bestTime(r);
}

// Swaps the level's results for the notice of the stars it needs. The best-time captions of both
// languages are switched off, whichever is in use.
void LevelStats::lock(std::size_t k) {
    setInteractable(at(levelsList, k), false);
    if (GameObject* o = at(relicImage, k)) o->setActive(false);
    if (GameObject* o = at(timerImage, k)) o->setActive(false);
    for (auto* list : {&relicText, &timerText, &bestTimeEn, &bestTimeEs})
        if (ui::Text* text = at(*list, k)) text->setEnabled(false);
    if (GameObject* o = at(relicsNeeded, k)) o->setActive(true);
}

void LevelStats::onEnable() {
    for (std::size_t i = 0; i < levelsList.size(); ++i) label(i);
    for (std::size_t j = 0; j < extraLevelsList.size(); ++j) label(11 + j);

    if (unlockAllLevels) {
        // Starts at 1, as the star rule below does: button 0 is left to the check for missing
        // scenes.
        for (std::size_t k = 1; k < levelsList.size(); ++k) setInteractable(levelsList[k].get(), true);
    } else {
        dataManager_ = nullptr;
        if (DataManager* d = gameData(world(), dataManager_)) {
            std::vector<int> s;
            // An unset entry counts as 0 stars instead of being skipped, so that s keeps the same
            // indices as the levels.
            for (auto& r : d->levels) s.push_back(r ? r->levelStats : 0);
            for (std::size_t k = 1; k <= 10 && k < levelsList.size(); ++k) {
                if (opens(static_cast<int>(k), d->totalStars, s)) {
                    setInteractable(levelsList[k].get(), true);
                    if (GameObject* o = at(relicsNeeded, k)) o->setActive(false);
                } else {
                    lock(k);
                }
            }
        }
    }
    for (auto& b : extraLevelsList) setInteractable(b.get(), true);

    // A tomb the build does not hold yet cannot be entered, whatever the stars say; a further
    // one, which would look open, is not shown at all.
    auto shutIfMissing = [&](GameObject* button, std::size_t index, bool hide) {
        // Scene numbers run two ahead of level indices: button 3 needs scene 5, and the first
        // further level, index 11, needs scene 13.
        if (!button || world().scenes().lookup(static_cast<int>(index) + 2)) return;
        setInteractable(button, false);
        if (hide) button->setActive(false);
    };
    for (std::size_t k = 0; k < levelsList.size(); ++k) shutIfMissing(levelsList[k].get(), k, false);
    for (std::size_t j = 0; j < extraLevelsList.size(); ++j) shutIfMissing(extraLevelsList[j].get(), 11 + j, true);

    dataManager_ = nullptr;
    if (DataManager* d = gameData(world(), dataManager_))
        if (totalStarsText) totalStarsText->text = "x " + std::to_string(d->totalStars);
}

}  // namespace tl
