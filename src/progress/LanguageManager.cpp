/*
 * Switches a scene's labels and objects to the chosen language, at start and whenever
 * ChangeLanguage is called. ChangeLanguage reads the flags of the game data found by tag and hands
 * show the lists to turn on and off; without game data the scene stays as it is.
 */
#include "progress/LanguageManager.h"

#include "platform/core/World.h"
#include "progress/DataManager.h"

namespace tl {

namespace {

// Turns things off after turning things on, so a label or object listed for both languages ends up
// hidden.
void show(const std::vector<Ref<ui::Text>>& on, const std::vector<Ref<ui::Text>>& off,
          const std::vector<Ref<GameObject>>& active, const std::vector<Ref<GameObject>>& inactive) {
    for (const auto& t : on)
        if (t) t->setEnabled(true);
    for (const auto& t : off)
        if (t) t->setEnabled(false);
    for (const auto& o : active)
        if (o) o->setActive(true);
    for (const auto& o : inactive)
        if (o) o->setActive(false);
}

}  // namespace

void LanguageManager::describe(TypeBuilder<LanguageManager>& t) {
    t.field("spanishTexts", &LanguageManager::spanishTexts)
        .field("englishTexts", &LanguageManager::englishTexts)
        .field("spanish", &LanguageManager::spanish)
        .field("english", &LanguageManager::english);
    t.op("ChangeLanguage", &LanguageManager::ChangeLanguage);
}

void LanguageManager::start() { ChangeLanguage(); }

void LanguageManager::ChangeLanguage() {
    GameObject* data = world().findWithTag("DataManager");
    dataManager = data ? data->getComponent<DataManager>() : nullptr;
    if (!dataManager) return;
    if (dataManager->english) show(englishTexts, spanishTexts, english, spanish);
    else if (dataManager->spanish) show(spanishTexts, englishTexts, spanish, english);
}

}  // namespace tl
