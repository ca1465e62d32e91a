#pragma once
// The random trap placer: at start it walks its candidate positions and, where a roll of 0 to 99
// comes out at most spawnProb, puts one of the first two trap templates there (spawnProb 0 still
// gives each position 1 chance in 100, 99 fills them all, a negative one none).
//
// Callbacks: start places the traps, once. With fewer than two templates it logs the fault and
// places nothing.
#include <string>
#include <vector>

#include "level/LevelDataProblem.h"
#include "platform/core/GameObject.h"

namespace tl {

class RandomTrapsController : public Component {
public:
    /// Only this many templates of traps are ever drawn from.
    static constexpr int kDrawnTemplates = 2;

    std::vector<Ref<GameObject>> positions;
    std::vector<Template> traps;
    int maxTrapsCount = 0;
    int spawnProb = 0;

    void start() override;

    /// Traps placed so far.
    int trapsCount() const { return trapsCount_; }
    /// What keeps the traps from being placed: too few templates, an empty one.
    std::vector<LevelDataProblem> problems() const;

    static void describe(TypeBuilder<RandomTrapsController>& t);

private:
    int trapsCount_ = 0;
    int canSpawnInt_ = 0;
    int randomTrap_ = 0;
};

}  // namespace tl
