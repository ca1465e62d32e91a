#pragma once
// Object paths in data: names joined by '/', from a root of the file ("Canvas/HUD/Heart1"). A path
// must name exactly one object: two siblings of the same name on the way make it an error.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace tl {

/// The object at path among roots (its first name is a root's); nullptr with error set if none or several.
GameObject* findPath(const std::vector<Ref<GameObject>>& roots, std::string_view path, std::string& error);
/// The object at a path below root ("Flame/Spark"); nullptr with error set if none or several.
GameObject* findBelow(GameObject& root, std::string_view path, std::string& error);

}  // namespace tl
