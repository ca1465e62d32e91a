#pragma once
// A reason level data cannot work, as the components that check their own data report it: to
// the validator (LevelRules) and, once, to the log when a level built in code meets it.
#include <string>

namespace tl {

/// The field at fault and what is wrong with it.
struct LevelDataProblem {
    std::string field;
    std::string message;
};

}  // namespace tl
