#pragma once
// Short number text for error messages: 0.5, not 0.500000. Private to the module.
#include <cstdio>
#include <string>

#include "platform/core/Math.h"

namespace tl::detail {

inline std::string formatNumber(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

inline std::string formatVec(Vec2 v) { return "(" + formatNumber(v.x) + ", " + formatNumber(v.y) + ")"; }

}  // namespace tl::detail
