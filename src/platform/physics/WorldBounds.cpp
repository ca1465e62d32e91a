/*
 * Builds the text that explains why a place was refused, telling a finite place that is too far
 * out from one that is infinite or not a number.
 */
#include "platform/physics/WorldBounds.h"

#include <cstdio>

namespace tl {

std::string outsideWorldReason(double x, double y) {
    char buf[160];
    if (std::isfinite(x) && std::isfinite(y))
        std::snprintf(buf, sizeof buf, "(%g, %g), beyond the world's bounds of -%g to %g on x and y", x, y, kWorldBound,
                      kWorldBound);
    else
        std::snprintf(buf, sizeof buf, "(%g, %g), which is not a finite place", x, y);
    return buf;
}

}  // namespace tl
