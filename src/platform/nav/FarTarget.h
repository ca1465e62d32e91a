#pragma once
// Private to the nav module: the point of a polygon nearest a target that may lie very far off
// (a float reaches 3e38), in doubles that keep the answer from anywhere.
#include <cstddef>

namespace tl::nav {

struct DVec2 {
    double x = 0, y = 0;
};

/// Whether c is nearer q than b. Far off, squaring the distances rounds their difference away;
/// (b - c) . (2q - b - c), which equals it, keeps it.
bool nearer(DVec2 q, DVec2 c, DVec2 b);
/// The point of a convex polygon (either winding) nearest q: q itself inside, else on an edge.
DVec2 closestOnConvex(DVec2 q, const DVec2* poly, std::size_t n);

}  // namespace tl::nav
