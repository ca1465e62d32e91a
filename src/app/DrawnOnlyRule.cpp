/*
 * Adds a validation rule that walks each object tree and reports animators marked drawnOnly whose
 * controller cannot run that way. Animator::drawnOnlyProblem makes the decision; an empty answer
 * means there is no objection.
 */
#include "app/DrawnOnlyRule.h"

#include <functional>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/data/ValidationRules.h"

namespace tl::app {

namespace {

void visit(GameObject& o, const std::function<void(GameObject&)>& fn) {
    fn(o);
    for (auto& child : o.children()) visit(*child, fn);
}

void checkDrawnOnly(const RuleInput& in, RuleReport& report) {
    for (GameObject* root : in.roots)
        visit(*root, [&](GameObject& o) {
            for (const Animator* a : o.getComponents<Animator>()) {
                // The controller test also protects the dereference below: an animator without one
                // has nothing to judge.
                if (!a->drawnOnly || !a->controller) continue;
                const std::string why = Animator::drawnOnlyProblem(*a->controller);
                if (!why.empty()) report.error(&o, "Animator.drawnOnly", "cannot be drawn only: " + why);
            }
        });
}

}  // namespace

void registerDrawnOnlyRule() { ValidationRules::instance().add("drawn-only animators", checkDrawnOnly); }

}  // namespace tl::app
