/*
 * Resolves a build-list number or name into a SceneInfo and records it as the pending load, which
 * World::endFrame later takes and carries out.
 */
#include "platform/core/Scenes.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace tl {

std::optional<SceneInfo> Scenes::lookup(int number) const {
    if (number < 0 || number >= static_cast<int>(names_.size())) return std::nullopt;
    return SceneInfo{number, names_[static_cast<std::size_t>(number)]};
}

// The first match wins, so a later scene of the same name can be reached only by its number.
std::optional<SceneInfo> Scenes::lookup(std::string_view name) const {
    auto it = std::find(names_.begin(), names_.end(), name);
    if (it == names_.end()) return std::nullopt;
    return SceneInfo{static_cast<int>(it - names_.begin()), *it};
}

void Scenes::load(int number) {
    if (auto s = lookup(number)) pending_ = s;
    else logError("no scene number " + std::to_string(number) + " in the build list");
}

void Scenes::load(std::string_view name) {
    if (auto s = lookup(name)) pending_ = s;
    else logError("no scene named \"" + std::string(name) + "\" in the build list");
}

}  // namespace tl
