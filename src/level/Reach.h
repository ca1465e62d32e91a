#pragma once
// Whether the player can lay a hand on a thing: near enough, and no shut door between them. A
// tap may come from anywhere on the screen, so distance alone would open a sarcophagus through
// the door that seals its niche.
#include "platform/core/GameObject.h"

namespace tl {

bool withinReach(const GameObject& player, const GameObject& thing, float distance);

}  // namespace tl
