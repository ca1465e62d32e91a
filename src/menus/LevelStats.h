#pragma once
// The level panel of the menu: each time the panel opens it writes every level's stars and best
// time into its labels, shows the total of stars, and opens the level buttons whose star
// thresholds are met (the first level is always open, the further group from the start).
// A button whose scene is not in the build list stays shut: that tomb is not dug yet.
//
// Callbacks: onEnable runs the refresh (the menu activates the panel).
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "progress/ScriptableLevels.h"

namespace tl {

class DataManager;

class LevelStats : public Component {
public:
    std::vector<Ref<GameObject>> levelsList;       // main group's buttons; entry k is list index k
    std::vector<std::shared_ptr<ScriptableLevels>> level;  // records of both groups, main first
    std::vector<Ref<GameObject>> extraLevelsList;  // further group's buttons; entry j is list index 11 + j
    std::vector<Ref<ui::Text>> starsTexts, timerTexts;     // per list index, both groups
    Ref<ui::Text> totalStarsText;
    bool unlockAllLevels = false;
    std::vector<Ref<GameObject>> relicImage, timerImage;   // per list index: the icons
    std::vector<Ref<ui::Text>> relicText, timerText, bestTimeEn, bestTimeEs;
    std::vector<Ref<GameObject>> relicsNeeded;     // per list index 1..10: the locked level's marker

    void onEnable() override;

    /// Whether the main group's button k (1..10) opens with star total t and level stars s(n).
    static bool opens(int k, int t, const std::vector<int>& s);
    /// The best-time label: "--:--" for a level without a time, else "m:ss".
    static std::string bestTime(const ScriptableLevels& r);

    static void describe(TypeBuilder<LevelStats>& t);

private:
    void label(std::size_t i);
    void lock(std::size_t k);
    Ref<DataManager> dataManager_;
};

}  // namespace tl
