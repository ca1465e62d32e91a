#pragma once
// Rules of the game about level data ("a level with a TreasuresController has at least three
// sarcophagus positions"), added by game code and run by the same validator as the format
// checks: at every scene load and by `tomblight --check`.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/data/DataError.h"
#include "platform/data/TileLayout.h"

namespace tl {

class GameObject;

/// What a rule looks at: a file built whole, fields and references set, before any callback.
struct RuleInput {
    const std::string& file;
    bool isTemplate;                     // a template file (one root) rather than a scene
    const std::vector<GameObject*>& roots;
    const TileLayout* layout;            // the scene's tile map, or nullptr
};

/// Where a rule reports what is wrong.
class RuleReport {
public:
    explicit RuleReport(ErrorSink& sink) : sink_(sink) {}
    /// An error at an object (nullptr: the file as a whole) and a field ("" when none).
    void error(const GameObject* at, std::string field, std::string message);

private:
    ErrorSink& sink_;
};

using ValidationRule = std::function<void(const RuleInput&, RuleReport&)>;

/// The rules by name; one list per process, main thread only.
class ValidationRules {
public:
    static ValidationRules& instance();
    /// Adds a rule, or replaces the one of that name.
    void add(std::string name, ValidationRule rule);
    void remove(const std::string& name);
    /// Runs every rule, in name order. Used by the scene loader once a file built without errors.
    void run(const RuleInput& input, ErrorSink& errors) const;

private:
    std::map<std::string, ValidationRule> rules_;
};

}  // namespace tl
