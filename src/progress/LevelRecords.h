#pragma once
// The level records of one run of the game, by asset name. The world keeps this table for its
// whole life, so every scene that names "Level3" gets the same record, across scene loads.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/System.h"
#include "progress/ScriptableLevels.h"

namespace tl {

class LevelRecords : public System {
public:
    explicit LevelRecords(World&) {}

    /// The world's one record of that name; the first call makes it with no progress (0 stars, no time).
    std::shared_ptr<ScriptableLevels> get(std::string_view name);
    /// How many distinct records have been handed out.
    std::size_t size() const { return records_.size(); }

private:
    std::map<std::string, std::shared_ptr<ScriptableLevels>, std::less<>> records_;
};

}  // namespace tl
