#pragma once
// Reads a controller from its JSON form (see AnimLoader.h). Private to the animation loader.
#include <memory>
#include <string>

#include "platform/anim/AnimLoader.h"
#include "platform/anim/JsonNode.h"

namespace tl::animjson {

/// Builds the controller at node n; throws DataError at the first fault.
std::shared_ptr<AnimatorController> readController(const Node& n, std::string name, const AssetResolver& resolver);

}  // namespace tl::animjson
