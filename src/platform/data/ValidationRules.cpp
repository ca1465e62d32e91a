/*
 * Keeps a process-wide table of named level checks and runs them over a loaded file, passing what
 * they report to the ErrorSink under the object's path.
 */
#include "platform/data/ValidationRules.h"

#include "platform/core/GameObject.h"

namespace tl {

void RuleReport::error(const GameObject* at, std::string field, std::string message) {
    sink_.add(at ? at->path() : std::string(), std::move(field), std::move(message));
}

ValidationRules& ValidationRules::instance() {
    static ValidationRules rules;
    return rules;
}

void ValidationRules::add(std::string name, ValidationRule rule) { rules_[std::move(name)] = std::move(rule); }

void ValidationRules::remove(const std::string& name) { rules_.erase(name); }

void ValidationRules::run(const RuleInput& input, ErrorSink& errors) const {
    RuleReport report(errors);
    // Walks the live map, so a rule must not remove itself while it runs.
    for (auto& [_, rule] : rules_) rule(input, report);
}

}  // namespace tl
