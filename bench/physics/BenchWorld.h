#pragma once
// The shared benchmark world (bench/data/world-60x40.txt) read into engine coordinates:
// y up, so file row r becomes y = height - r - 1 for its cell's lower edge.
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace tl::bench {

struct Rect {
    Vec2 centre, size;
};

struct BenchWorld {
    std::vector<Rect> walls;      // wall cells merged into rectangles
    std::vector<Vec2> triggers;   // centres of the T cells
    std::vector<Vec2> path;       // the closed walking loop, first point = start
    float pathLength = 0;

    /// The point distance units along the loop (wrapping).
    Vec2 along(float distance) const;
};

/// Reads the world file; throws std::runtime_error naming the file and line on bad input.
BenchWorld loadBenchWorld(const std::string& file);

inline constexpr float kPlayerRadius = 0.35f;
inline constexpr float kPlayerSpeed = 4.0f;
inline constexpr float kTriggerSize = 0.6f;
inline constexpr float kFrame = 1.0f / 60.0f;

}  // namespace tl::bench
