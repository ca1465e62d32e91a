/*
 * Checks the level data, then draws a treasure position and places a door and a lever by its
 * index. start delays CheckPos because the treasureSpawned flags it reads are set by the layout.
 * placingProblems gathers the faults that stop placement, and problems adds those that only cost
 * the door. The draw and the dereferences after it depend on those checks having passed.
 */
#include "level/DoorsController.h"

#include "level/DoorRot.h"
#include "level/TreasurePos.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace tl {

namespace {

// Names one list element in a message: entry("doorPos", 2) gives "doorPos[2]".
std::string entry(const char* list, std::size_t i) { return std::string(list) + "[" + std::to_string(i) + "]"; }

template <class C>
C* componentAt(const std::vector<Ref<GameObject>>& list, std::size_t i) {
    // An index past the end, an empty entry and a missing component all give null, so callers need
    // a single test.
    return i < list.size() && list[i] ? list[i]->getComponent<C>() : nullptr;
}

template <class C>
bool has(const GameObject& o) {
    return o.getComponent<C>() != nullptr;
}

// The spots of one list: one per position, each there and, when carries is given, carrying the
// component named needs.
void checkSpots(const std::vector<Ref<GameObject>>& spots, const char* name, std::size_t positions,
                std::vector<LevelDataProblem>& out, const char* needs = nullptr,
                bool (*carries)(const GameObject&) = nullptr) {
    if (spots.size() != positions)
        out.push_back({name, "holds " + std::to_string(spots.size()) + " entries for the " + std::to_string(positions) +
                                 " of tPos; expected one per sarcophagus position, by the same index"});
    for (std::size_t i = 0; i < spots.size(); ++i) {
        if (!spots[i]) out.push_back({entry(name, i), "is empty; expected a spot object"});
        else if (carries && !carries(*spots[i]))
            out.push_back({entry(name, i), "\"" + spots[i]->path() + "\" has no " + needs});
    }
}

}  // namespace

void DoorsController::describe(TypeBuilder<DoorsController>& t) {
    t.field("doorLevel", &DoorsController::doorLevel)
        .field("tPos", &DoorsController::tPos)
        .field("hDoor", &DoorsController::hDoor)
        .field("vDoor", &DoorsController::vDoor)
        .field("lever", &DoorsController::lever)
        .field("doorPos", &DoorsController::doorPos)
        .field("leverPos", &DoorsController::leverPos);
    t.op("CheckPos", &DoorsController::CheckPos);
}

void DoorsController::start() {
    if (doorLevel) invoke("CheckPos", kPlaceDelay);
}

// Returns the address of the member itself, which lets placingProblems tell the directions apart
// by comparing pointers. Null means no spot or no direction.
const Template* DoorsController::doorFor(std::size_t index) const {
    const DoorRot* spot = componentAt<DoorRot>(doorPos, index);
    if (!spot) return nullptr;
    if (spot->horizontal) return &hDoor;
    return spot->vertical ? &vDoor : nullptr;
}

std::vector<LevelDataProblem> DoorsController::placingProblems() const {
    std::vector<LevelDataProblem> out;
    if (!doorLevel) return out;
    if (tPos.empty()) out.push_back({"tPos", "is empty; expected the sarcophagus positions of the treasure layout"});
    // Measured against its own size, tPos can fail only on its entries. The two lists below are
    // measured against it: three positions with two door spots give one count fault.
    checkSpots(tPos, "tPos", tPos.size(), out, "TreasurePos", has<TreasurePos>);
    checkSpots(doorPos, "doorPos", tPos.size(), out, "DoorRot", has<DoorRot>);
    checkSpots(leverPos, "leverPos", tPos.size(), out);
    if (!lever.root) out.push_back({"lever", "is not set; expected the lever's template"});
    // A door template is required only if some spot faces its way, so a level with horizontal
    // doors alone may leave vDoor unset.
    bool anyHorizontal = false, anyVertical = false;
    for (std::size_t i = 0; i < doorPos.size(); ++i) {
        const Template* door = doorFor(i);
        anyHorizontal = anyHorizontal || door == &hDoor;
        anyVertical = anyVertical || door == &vDoor;
    }
    if (anyHorizontal && !hDoor.root) out.push_back({"hDoor", "is not set; a door spot faces horizontally"});
    if (anyVertical && !vDoor.root) out.push_back({"vDoor", "is not set; a door spot faces vertically"});
    return out;
}

std::vector<LevelDataProblem> DoorsController::problems() const {
    std::vector<LevelDataProblem> out = placingProblems();
    if (!doorLevel) return out;
    // Kept out of placingProblems because CheckPos can go on without a direction: it logs the spot
    // and still places the lever.
    for (std::size_t i = 0; i < doorPos.size(); ++i)
        if (const DoorRot* spot = componentAt<DoorRot>(doorPos, i); spot && !spot->horizontal && !spot->vertical)
            out.push_back({entry("doorPos", i), "\"" + doorPos[i]->path() +
                                                    "\" has neither horizontal nor vertical set; a door there could "
                                                    "never be placed"});
    return out;
}

void DoorsController::CheckPos() {
    const std::string where = "DoorsController on \"" + gameObject().path() + "\"";
    // The draw below repeats until it meets a treasure: checked first, so that bad data cannot hang the level.
    auto faults = placingProblems();
    bool anyTreasure = false;
    for (std::size_t i = 0; i < tPos.size(); ++i)
        if (const TreasurePos* p = componentAt<TreasurePos>(tPos, i)) anyTreasure = anyTreasure || p->treasureSpawned;
    // Belongs to CheckPos alone, as it depends on the layout's flags and not on the level data.
    if (!anyTreasure) faults.push_back({"tPos", "holds no position with a treasure; the door guards one of them"});
    if (!faults.empty()) {
        for (const auto& f : faults) logError(where + ": " + f.field + " " + f.message + "; no door placed");
        return;
    }
    int drawn = 0;
    // Draws again until the flag is set: with flags false, true, false, a 0 or 2 is rejected and 1
    // is kept. The unchecked pointer relies on checkSpots having found a TreasurePos on each
    // entry.
    do drawn = world().random().range(0, static_cast<int>(tPos.size()));
    while (!componentAt<TreasurePos>(tPos, static_cast<std::size_t>(drawn))->treasureSpawned);
    // Stored only after the checks and the draw, so a CheckPos that returns early leaves drawn()
    // as it was.
    rand_ = drawn;
    const auto i = static_cast<std::size_t>(drawn);
    const GameObject& doorSpot = *doorPos[i];
    if (const Template* door = doorFor(i))
        world().instantiate(*door->root, doorSpot.position(), doorSpot.rotation());
    else
        logError(where + ": doorPos[" + std::to_string(i) + "] \"" + doorSpot.path() +
                 "\" has neither horizontal nor vertical set; the lever stands without a door");
    const GameObject& leverSpot = *leverPos[i];
    world().instantiate(*lever.root, leverSpot.position(), leverSpot.rotation());
}

}  // namespace tl
