#pragma once
// A world with a navigation mesh built from rows of characters ('#' wall, anything else floor),
// agents placed on it, and frames stepped at 1/60 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavTypes.h"
#include "platform/nav/NavigationSystem.h"

namespace tl::test {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kRadius = 0.35f;
// One voxel of the mesh at the default resolution for 0.35: how far its outline may stray.
constexpr float kVoxel = 0.05f;

// An L-shaped wall: its long arm at x 4-5 from y 3 to 7, its foot at y 3-4 from x 4 to 9. Start
// inside the L, the goal beyond its corner: the way round is much longer than the straight line.
inline const std::vector<std::string> kLWall = {
    "############",  // y 9
    "#..........#",  // y 8
    "#..........#",  // y 7
    "#...#......#",  // y 6
    "#...#......#",  // y 5
    "#...#......#",  // y 4
    "#...#####..#",  // y 3
    "#..........#",  // y 2
    "#..........#",  // y 1
    "############",  // y 0
};
inline const Vec2 kInsideL{6.5f, 5.5f};
inline const Vec2 kBeyondL{2.5f, 1.5f};

class NavFixture : public ::testing::Test {
protected:
    void SetUp() override { registerNavTypes(); }

    void level(const std::vector<std::string>& rows, float radius = kRadius) {
        std::string error;
        auto g = NavGrid::fromRows(rows, ".", error);
        ASSERT_TRUE(g) << error;
        grid = *g;
        ASSERT_TRUE(nav.build(grid, radius)) << nav.lastError();
    }

    NavAgent& agent(Vec2 at, float stoppingDistance = 0, const char* name = "agent") {
        GameObject& o = world.createObject(name);
        o.setPosition(at);
        NavAgent& a = o.addComponent<NavAgent>();
        a.stoppingDistance = stoppingDistance;
        return a;
    }

    void run(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) world.step(kFrame);
    }

    /// Distance from p to the nearest blocked cell (outside the grid counts as blocked).
    float wallDistance(Vec2 p) const {
        float best = 1e9f;
        for (int y = -1; y <= grid.height; ++y)
            for (int x = -1; x <= grid.width; ++x) {
                if (grid.isWalkable(x, y)) continue;
                const float dx = std::max({static_cast<float>(x) - p.x, 0.0f, p.x - static_cast<float>(x + 1)});
                const float dy = std::max({static_cast<float>(y) - p.y, 0.0f, p.y - static_cast<float>(y + 1)});
                best = std::min(best, std::hypot(dx, dy));
            }
        return best;
    }

    static Vec2 at(const NavAgent& a) { return a.gameObject().position().xy(); }

    World world;
    NavigationSystem& nav = world.system<NavigationSystem>();
    NavGrid grid;
};

}  // namespace tl::test
