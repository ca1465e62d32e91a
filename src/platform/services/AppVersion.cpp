/*
 * Holds the build's version macro in one string, constructed on first call.
 */
#include "platform/services/AppVersion.h"

#ifndef TOMBLIGHT_VERSION
#error "the build must define TOMBLIGHT_VERSION"
#endif

namespace tl {

const std::string& appVersion() {
    static const std::string version = TOMBLIGHT_VERSION;
    return version;
}

}  // namespace tl
