/*
 * Looks up the achievement's id in the configuration on each call.
 */
#include "progress/GPGSIds.h"

#include "platform/services/GameConfig.h"

namespace tl {

std::string GPGSIds::achievement_logged_in() { return GameConfig::get("services.achievement_logged_in"); }

}  // namespace tl
