#pragma once
// A scene's language switcher, on the object tagged "LanguageManager": shows the labels and
// objects of the chosen language (the game data's english and spanish flags) and hides those of
// the other. English wins when both flags are set; with neither, nothing changes.
//
// Callbacks: start shows the chosen language; the menu calls ChangeLanguage after a switch.
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace tl {

class DataManager;

class LanguageManager : public Component {
public:
    std::vector<Ref<ui::Text>> spanishTexts;   // labels shown only in Spanish
    std::vector<Ref<ui::Text>> englishTexts;   // labels shown only in English
    std::vector<Ref<GameObject>> spanish;      // objects shown only in Spanish
    std::vector<Ref<GameObject>> english;      // objects shown only in English
    Ref<DataManager> dataManager;              // looked up on every switch

    void start() override;
    /// Shows the chosen language's labels and objects and hides the other's.
    void ChangeLanguage();

    static void describe(TypeBuilder<LanguageManager>& t);
};

}  // namespace tl
