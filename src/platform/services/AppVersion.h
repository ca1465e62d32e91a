#pragma once
// The application's version string, as the build gives it ("0.1.0").
#include <string>

namespace tl {

const std::string& appVersion();

}  // namespace tl
