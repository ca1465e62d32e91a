// Headless runs: the same seed and the same inputs give the same run.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace tl {
namespace {

// Moves objects by random steps and logs their positions, so that two runs can be compared number
// by number. Spawned wanderers write to the same trace and draw from the same world's random
// source, so a change in their number or update order shows too.
struct Wanderer : Component {
    std::vector<float>* trace = nullptr;
    void update() override {
        Vec3 p = gameObject().position();
        p.x += world().random().range(-1.0f, 1.0f) * world().deltaTime();
        p.y += static_cast<float>(world().random().range(-1, 2)) * world().deltaTime();
        gameObject().setPosition(p);
        trace->push_back(p.x);
        trace->push_back(p.y);
        if (world().random().range(0, 50) == 0) world().createObject("spawn").addComponent<Wanderer>().trace = trace;
    }
};

std::vector<float> runWith(std::uint64_t seed) {
    // Declared before the world, whose components hold a pointer to it.
    std::vector<float> trace;
    World w(WorldOptions{seed, true});
    w.createObject("w").addComponent<Wanderer>().trace = &trace;
    for (int i = 0; i < 300; ++i) w.step(1.0f / 60);
    return trace;
}

TEST(Determinism, TheSameSeedGivesTheSameRunAndAnotherSeedAnother) {
    EXPECT_EQ(runWith(7), runWith(7));
    EXPECT_NE(runWith(7), runWith(8));
}

}  // namespace
}  // namespace tl
