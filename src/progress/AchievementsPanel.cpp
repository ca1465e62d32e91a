/*
 * Puts the achievement's state and the panel's fixed labels on screen in the chosen language. On
 * awake the labels are translated once and Show draws the current state; later calls of Show
 * replace only the state line and the mark. The language comes from the game data, found by tag at
 * the time of the call, and is English when there is no game data.
 */
#include "progress/AchievementsPanel.h"

#include "platform/core/World.h"
#include "progress/DataManager.h"

namespace tl {

void AchievementsPanel::describe(TypeBuilder<AchievementsPanel>& t) {
    t.field("labels", &AchievementsPanel::labels).field("labelsSp", &AchievementsPanel::labelsSp);
    t.field("stateText", &AchievementsPanel::stateText);
    t.field("askingEn", &AchievementsPanel::askingEn).field("askingSp", &AchievementsPanel::askingSp);
    t.field("earnedEn", &AchievementsPanel::earnedEn).field("earnedSp", &AchievementsPanel::earnedSp);
    t.field("notEarnedEn", &AchievementsPanel::notEarnedEn).field("notEarnedSp", &AchievementsPanel::notEarnedSp);
    t.field("signedOutEn", &AchievementsPanel::signedOutEn).field("signedOutSp", &AchievementsPanel::signedOutSp);
    t.field("unavailableEn", &AchievementsPanel::unavailableEn).field("unavailableSp", &AchievementsPanel::unavailableSp);
    t.field("earnedMark", &AchievementsPanel::earnedMark);
    t.op("Close", &AchievementsPanel::Close);
}

bool AchievementsPanel::spanish() const {
    GameObject* data = world().findWithTag("DataManager");
    DataManager* dm = data ? data->getComponent<DataManager>() : nullptr;
    return dm && dm->spanish;
}

void AchievementsPanel::awake() {
    if (spanish())
        for (std::size_t i = 0; i < labels.size() && i < labelsSp.size(); ++i)
            if (labels[i] && !labelsSp[i].empty()) labels[i]->text = labelsSp[i];
    // Draws the starting state, Asking, unless Show was called before with another.
    Show(state_);
}

void AchievementsPanel::Show(State s) {
    state_ = s;
    // Same order as the State enumerators, since the state's number is the index: NotEarned is 2
    // and takes the third pair.
    const std::pair<const std::string*, const std::string*> texts[] = {
        {&askingEn, &askingSp}, {&earnedEn, &earnedSp}, {&notEarnedEn, &notEarnedSp},
        {&signedOutEn, &signedOutSp}, {&unavailableEn, &unavailableSp}};
    const auto [en, sp] = texts[static_cast<int>(s)];
    if (stateText) stateText->text = spanish() && !sp->empty() ? *sp : *en;
    if (earnedMark) earnedMark->setActive(s == State::Earned);
}

void AchievementsPanel::Close() { world().destroy(gameObject()); }

}  // namespace tl
