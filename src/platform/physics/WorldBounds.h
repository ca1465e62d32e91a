#pragma once
// How far from the origin physics reaches. Beyond it a float's step exceeds Box2D's 0.005-unit
// tolerance, and a little farther a ray or a shape rounds to nothing and Box2D aborts the game;
// a tomb is a few dozen units across, so the bound is far from anything a level does.
#include <cmath>
#include <string>

namespace tl {

/// The largest |x| and |y| that a body, a static collider or a ray's origin may have.
inline constexpr double kWorldBound = 10000;

/// Whether physics accepts (x, y): both finite and within kWorldBound. Doubles, so that a
/// caller can check a value before it is narrowed to a float (which may overflow).
inline bool insideWorld(double x, double y) { return std::fabs(x) <= kWorldBound && std::fabs(y) <= kWorldBound; }

/// The place and why it is refused, for error messages: "(x, y), beyond the world's bounds of
/// ..." or "(x, y), which is not a finite place".
std::string outsideWorldReason(double x, double y);

}  // namespace tl
