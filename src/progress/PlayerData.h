#pragma once
// The save record: exactly what the save file holds, in this order. Between saves it is a copy of
// the progress at the last save or load, not the live progress (that is in the level records).
// The three lists always have the same length; entry i belongs to level record i.
#include <vector>

namespace tl {

static_assert(sizeof(int) == 4 && sizeof(float) == 4, "the save record holds 32-bit ints and floats");

struct PlayerData {
    int totalStars = 0;
    std::vector<int> levelStats;
    std::vector<int> minTimer;
    std::vector<float> secTimer;
    float music = 0;
    float sfx = 0;

    bool operator==(const PlayerData&) const = default;
};

}  // namespace tl
