#pragma once
// The shared benchmark world (bench/data/world-60x40.txt, described in its README) read into
// engine coordinates, y up: file row r holds the cells of y = height - r - 1. What a full run
// of the world needs: the merged walls, the cells of each marker, and the player's loop.
#include <string>
#include <vector>

#include "platform/data/TileLayout.h"

namespace tl::bench {

struct SharedWorld {
    std::vector<std::string> rows;  // as in the file, top row first
    int width = 0, height = 0;
    std::vector<WallBox> walls;     // the wall cells merged as the engine merges a level's walls
    std::vector<Vec2> triggers, sprites, lights, agentStarts;  // cell centres
    std::vector<Vec2> loop;         // the player's closed walk, first point = start
    float loopLength = 0;

    /// The point `distance` units along the loop (wrapping).
    Vec2 along(float distance) const;
};

/// Reads the world file; throws std::runtime_error naming the file (and line) on bad input.
SharedWorld loadSharedWorld(const std::string& file);

inline constexpr float kPlayerRadius = 0.35f, kPlayerSpeed = 4, kTriggerSize = 0.6f;
inline constexpr float kAgentRadius = 0.35f, kAgentSpeed = 3.5f, kStoppingDistance = 0.5f;
inline constexpr float kFrame = 1.0f / 60;
inline constexpr int kWarmUpFrames = 60, kFrames = 1800;

}  // namespace tl::bench
