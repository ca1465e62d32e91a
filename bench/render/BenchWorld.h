#pragma once
// The rendered variant of the benchmark world (bench/data/world-60x40.txt): tiles, 80 sprites,
// ambient darkness, 10 point lights, and a camera of 18 x 10.125 units following the player
// round its walking loop. With shadows, the walls' 37 merged boxes are light occluders.
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace tl {
class Graphics;
}

namespace tl::bench {

struct BenchWorld {
    GameObject* player = nullptr;
    GameObject* camera = nullptr;
    std::vector<Vec2> loop;  // the player's closed walk, world units
    float walked = 0;
    int sprites = 0, lights = 0, occluders = 0;

    /// Builds the world into w, drawing through g; throws std::runtime_error naming what is wrong.
    static BenchWorld build(World& w, Graphics& g, const std::string& sourceDir, bool shadows = false);
    /// Moves the player dt seconds along the loop at 4 units a second; the camera follows.
    void walk(float dt);
};

}  // namespace tl::bench
