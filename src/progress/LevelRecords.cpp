/*
 * Finds a level record by name without building a string key, and creates it when missing.
 */
#include "progress/LevelRecords.h"

namespace tl {

std::shared_ptr<ScriptableLevels> LevelRecords::get(std::string_view name) {
    auto it = records_.find(name);
    if (it == records_.end()) it = records_.emplace(std::string(name), std::make_shared<ScriptableLevels>()).first;
    return it->second;
}

}  // namespace tl
