#pragma once
// Reads a clip from its JSON form (see AnimLoader.h). Private to the animation loader.
#include <memory>
#include <string>

#include "platform/anim/AnimLoader.h"
#include "platform/anim/JsonNode.h"

namespace tl::animjson {

/// Builds the clip at node n; throws DataError at the first fault.
std::shared_ptr<AnimationClip> readClip(const Node& n, std::string name, const AssetResolver& resolver);

}  // namespace tl::animjson
