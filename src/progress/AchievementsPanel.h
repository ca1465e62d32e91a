#pragma once
// The achievements panel: the game's achievement and whether the player has earned it, as the
// games service answers. PuebaGP copies it from its template into the running scene (so a scene
// load takes it away) and tells it what to show; Close, bound to its button, destroys it.
// Every text it sets is in the chosen language: the Spanish one when DataManager.spanish is set
// and the text has one, else the English one.
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace tl {

class AchievementsPanel : public Component {
public:
    enum class State { Asking, Earned, NotEarned, SignedOut, Unavailable };

    /// The panel's fixed labels (title, achievement, button), written in English in the scene
    /// data, with their Spanish texts in the same order.
    std::vector<Ref<ui::Text>> labels;
    std::vector<std::string> labelsSp;
    /// The line that says how the achievement stands, and its texts by state.
    Ref<ui::Text> stateText;
    std::string askingEn, askingSp;
    std::string earnedEn, earnedSp;
    std::string notEarnedEn, notEarnedSp;
    std::string signedOutEn, signedOutSp;
    std::string unavailableEn, unavailableSp;
    /// Shown while the achievement is earned, hidden otherwise (the lit star).
    Ref<GameObject> earnedMark;

    void awake() override;

    void Show(State s);
    State shown() const { return state_; }
    void Close();

    static void describe(TypeBuilder<AchievementsPanel>& t);

private:
    bool spanish() const;
    State state_ = State::Asking;
};

}  // namespace tl
