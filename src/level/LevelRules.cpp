#include "level/LevelRules.h"

#include <functional>

#include "level/TreasuresController.h"
#include "platform/data/ValidationRules.h"

namespace tl {

namespace {

void visit(GameObject& o, const std::function<void(GameObject&)>& fn) {
    fn(o);
    for (auto& child : o.children()) visit(*child, fn);
}

void checkTreasureChambers(const RuleInput& in, RuleReport& report) {
    // A chamber's positions are objects of its own scene; a template file has none to check.
    if (in.isTemplate) return;
    for (GameObject* root : in.roots)
        visit(*root, [&](GameObject& o) {
            for (const TreasuresController* chamber : o.getComponents<TreasuresController>())
                for (const LevelDataProblem& p : chamber->problems())
                    report.error(&o, "TreasuresController." + p.field, p.message);
        });
}

}  // namespace

void registerLevelRules() { ValidationRules::instance().add(kTreasureLayoutRule, checkTreasureChambers); }

}  // namespace tl
