#pragma once
// The games service's identifiers for this game. The service issues them, so they are
// configuration (assets/config/services.json, overridable per user), never text in the code.
#include <string>

namespace tl {

struct GPGSIds {
    /// The achievement "Signed in": services.json "achievement_logged_in", an 18-character id.
    /// It must also be listed in "achievementIds", the achievements the client knows.
    static std::string achievement_logged_in();
};

}  // namespace tl
