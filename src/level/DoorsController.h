#pragma once
// The door of a door level: just after the treasure layout (0.005 s into the level) it draws one
// of the positions holding a treasure, puts a door at that position's door spot (facing as its
// DoorRot says) and the lever at its lever spot. doorPos and leverPos go by the index of tPos.
//
// Callbacks: start schedules CheckPos when doorLevel is set. Data it cannot place from (see
// problems) is logged once and nothing is placed.
#include <string>
#include <vector>

#include "level/LevelDataProblem.h"
#include "platform/core/GameObject.h"

namespace tl {

class DoorsController : public Component {
public:
    /// Seconds from the start to the placement, so that the layout has set its flags.
    static constexpr float kPlaceDelay = 0.005f;

    bool doorLevel = false;
    std::vector<Ref<GameObject>> tPos;
    Template hDoor;
    Template vDoor;
    Template lever;
    std::vector<Ref<GameObject>> doorPos;
    std::vector<Ref<GameObject>> leverPos;

    void start() override;
    /// Places the door and the lever before one treasure position.
    void CheckPos();

    /// The index of tPos drawn by CheckPos; -1 before it ran or when it placed nothing.
    int drawn() const { return rand_; }
    /// The level data's faults that no layout can cure: spot lists that do not match tPos,
    /// entries without their component, a door spot with neither direction, templates missing.
    std::vector<LevelDataProblem> problems() const;

    static void describe(TypeBuilder<DoorsController>& t);

private:
    std::vector<LevelDataProblem> placingProblems() const;
    const Template* doorFor(std::size_t index) const;

    int rand_ = -1;
};

}  // namespace tl
