/*
 * Places random traps in one pass at start, after problems() has confirmed that the templates to
 * be drawn from exist. Each position takes a roll, and one that passes also draws a template, so
 * the sequence of random numbers depends on the earlier rolls.
 */
#include "level/RandomTrapsController.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace tl {

void RandomTrapsController::describe(TypeBuilder<RandomTrapsController>& t) {
    t.field("positions", &RandomTrapsController::positions)
        .field("traps", &RandomTrapsController::traps)
        .field("maxTrapsCount", &RandomTrapsController::maxTrapsCount)
        .field("spawnProb", &RandomTrapsController::spawnProb);
}

std::vector<LevelDataProblem> RandomTrapsController::problems() const {
    std::vector<LevelDataProblem> out;
    if (traps.size() < kDrawnTemplates)
        out.push_back({"traps", "holds " + std::to_string(traps.size()) + " template" + (traps.size() == 1 ? "" : "s") +
                                    "; each trap is drawn from the first 2, so it needs at least 2"});
    // Templates past the second are not checked. A single, empty template gives two faults: the
    // short list and traps[0].
    for (std::size_t i = 0; i < traps.size() && i < kDrawnTemplates; ++i)
        if (!traps[i].root) out.push_back({"traps[" + std::to_string(i) + "]", "is empty; expected a trap template"});
    return out;
}

void RandomTrapsController::start() {
    // Replaces any value from scene data: five positions make a limit of five.
    maxTrapsCount = static_cast<int>(positions.size());
    if (const auto faults = problems(); !faults.empty()) {
        for (const auto& f : faults)
            logError("RandomTrapsController on \"" + gameObject().path() + "\": " + f.field + " " + f.message +
                     "; no trap placed");
        return;
    }
    for (const Ref<GameObject>& at : positions) {
        canSpawnInt_ = world().random().range(0, 100);
        // With spawnProb 30 the rolls 0 to 30 pass, 31 chances in 100.
        if (canSpawnInt_ > spawnProb || trapsCount_ >= maxTrapsCount) continue;
        // The upper bound is exclusive, so this gives 0 or 1, the two indices problems() has
        // checked.
        randomTrap_ = world().random().range(0, kDrawnTemplates);
        const GameObject& trap = *traps[static_cast<std::size_t>(randomTrap_)].root;
        // A position gone from the scene still takes its roll, so the draws stay the same.
        if (!at) continue;
        world().instantiate(trap, at->position(), trap.rotation());
        ++trapsCount_;
    }
}

}  // namespace tl
