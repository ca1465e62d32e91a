/*
 * Deals sarcophagi over the level's positions and answers each treasure taken. The TreasurePos
 * flags are the shared state: place marks a position as holding a treasure, the empty sarcophagi
 * go to the unmarked ones, and SpawnMummy later looks for a position with no flag set. The same
 * check that reports level data problems guards the dealing, so the random draws and the unchecked
 * pointers after it rest on what layoutProblems has established. spawnedMummy decides whether a
 * treasure releases the mummy or speeds it up.
 */
#include "level/TreasuresController.h"

#include "enemies/Enemy.h"
#include "level/TreasureBox.h"
#include "level/TreasurePos.h"
#include "level/Toggles.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/BoxCollider.h"
#include "progress/DataManager.h"

namespace tl {

namespace {

// Null for an unset entry as well as for an object without a TreasurePos. The index is not checked
// and must be below the list's size.
TreasurePos* positionAt(const std::vector<Ref<GameObject>>& positions, std::size_t i) {
    return positions[i] ? positions[i]->getComponent<TreasurePos>() : nullptr;
}

}  // namespace

void TreasuresController::describe(TypeBuilder<TreasuresController>& t) {
    t.field("tutorial", &TreasuresController::tutorial)
        .field("mummy", &TreasuresController::mummy)
        .field("mummySpeed", &TreasuresController::mummySpeed)
        .field("tutorialMummy", &TreasuresController::tutorialMummy)
        .field("sarcophagus", &TreasuresController::sarcophagus)
        .field("emptySarc", &TreasuresController::emptySarc)
        .field("treasure1", &TreasuresController::treasure1)
        .field("treasure2", &TreasuresController::treasure2)
        .field("treasure3", &TreasuresController::treasure3)
        .field("sarcophagusPos", &TreasuresController::sarcophagusPos)
        .field("mummyAppearsTextEn", &TreasuresController::mummyAppearsTextEn)
        .field("mummyAppearsTextSp", &TreasuresController::mummyAppearsTextSp)
        .field("entrance", &TreasuresController::entrance)
        .field("exitTextEn", &TreasuresController::exitTextEn)
        .field("exitTextSp", &TreasuresController::exitTextSp)
        .field("spawnedMummy", &TreasuresController::spawnedMummy);
    t.op("SpawnTreasureBoxes", &TreasuresController::SpawnTreasureBoxes)
        .op("SpawnMummy", &TreasuresController::SpawnMummy)
        .op("OpenEntrance", &TreasuresController::OpenEntrance);
}

void TreasuresController::start() {
    SpawnTreasureBoxes();
    // Needed only for the language of the messages, so it can come after the dealing; without it
    // they appear in English.
    if (GameObject* data = world().findWithTag("DataManager")) dataManager_ = data->getComponent<DataManager>();
}

// SpawnTreasureBoxes relies on an empty result for two things: its draws can end, because there
// are at least three positions and one is free, and each pointer it follows is set. A new
// requirement of the dealing belongs here too.
std::vector<LevelDataProblem> TreasuresController::layoutProblems() const {
    std::vector<LevelDataProblem> out;
    if (tutorial) return out;
    const std::size_t n = sarcophagusPos.size();
    if (n < 3)
        out.push_back({"sarcophagusPos", "holds " + std::to_string(n) +
                                             " positions; the three treasures need at least 3"});
    bool anyFree = false;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string entry = "sarcophagusPos[" + std::to_string(i) + "]";
        if (!sarcophagusPos[i]) out.push_back({entry, "is empty; expected an object with a TreasurePos"});
        else if (TreasurePos* p = positionAt(sarcophagusPos, i)) anyFree = anyFree || p->free();
        else out.push_back({entry, "\"" + sarcophagusPos[i]->path() + "\" has no TreasurePos"});
    }
    if (n > 0 && !anyFree)
        out.push_back({"sarcophagusPos", "no position is free of treasureSpawned, emptySarcSpawned and "
                                         "mummySpawned; the first treasure needs one"});
    if (!sarcophagus.root) out.push_back({"sarcophagus", "is not set; expected a template with a TreasureBox"});
    else if (!sarcophagus.root->getComponent<TreasureBox>())
        out.push_back({"sarcophagus", "template \"" + sarcophagus.root->name() + "\" has no TreasureBox"});
    // With exactly 3 positions each one receives a treasure, so no empty sarcophagus is needed;
    // from 4 on at least one position is left over.
    if (!emptySarc.root && n > 3) out.push_back({"emptySarc", "is not set; the positions without treasure need it"});
    const Template* treasures[] = {&treasure1, &treasure2, &treasure3};
    for (int i = 0; i < 3; ++i)
        if (!treasures[i]->root) out.push_back({"treasure" + std::to_string(i + 1), "is not set; expected a template"});
    return out;
}

// Adds faults that do not stop the dealing, such as a missing exit; SpawnTreasureBoxes therefore
// asks layoutProblems and not this method.
std::vector<LevelDataProblem> TreasuresController::problems() const {
    std::vector<LevelDataProblem> out = layoutProblems();
    if (tutorial && !tutorialMummy) out.push_back({"tutorialMummy", "is not set; the tutorial's mummy is never set loose"});
    if (!tutorial && !mummy.root) out.push_back({"mummy", "is not set; expected the mummy's template"});
    if (mummySpeed < 0)
        out.push_back({"mummySpeed", "is " + std::to_string(mummySpeed) +
                                         "; expected a pace of 0 or more (0 keeps the template's)"});
    if (!entrance) out.push_back({"entrance", "is not set; the level has no exit"});
    else if (!entrance->getComponent<BoxCollider>())
        out.push_back({"entrance", "\"" + entrance->path() + "\" has no BoxCollider to open"});
    return out;
}

std::string TreasuresController::where() const {
    return "TreasuresController on \"" + gameObject().path() + "\" in scene \"" + world().scenes().active().name + "\"";
}

// The result is used as an index into sarcophagusPos without a further check, so with 5 positions
// it has to lie between 0 and 4.
int TreasuresController::draw() const { return world().random().range(0, static_cast<int>(sarcophagusPos.size())); }

void TreasuresController::SpawnTreasureBoxes() {
    if (tutorial) return;
    // The draws below repeat until they succeed: checked first, so that bad data cannot hang the level.
    const auto faults = layoutProblems();
    if (!faults.empty()) {
        for (const auto& f : faults) logError(where() + ": " + f.field + " " + f.message + "; no sarcophagus placed");
        return;
    }
    // The first treasure alone must land on a free position. The loop ends because layoutProblems
    // found at least one.
    do random_ = draw();
    while (!positionAt(sarcophagusPos, static_cast<std::size_t>(random_))->free());
    place(random_, treasure1);
    // The second and third draws avoid just the indices already used and may land on a position
    // flagged in the level data. With 5 positions and draws of 2 and 0 so far, the third accepts
    // 1, 3 or 4.
    do random2_ = draw();
    while (random2_ == random_);
    place(random2_, treasure2);
    do random3_ = draw();
    while (random3_ == random_ || random3_ == random2_);
    place(random3_, treasure3);

    for (std::size_t i = 0; i < sarcophagusPos.size(); ++i) {
        // True for the three positions just dealt and for one flagged so in the level data, which
        // thus gets no sarcophagus at all. The others get an empty one, but emptySarcSpawned is
        // not set for them, so the mummy can still come out there.
        if (positionAt(sarcophagusPos, i)->treasureSpawned) continue;
        const GameObject& at = *sarcophagusPos[i];
        world().instantiate(*emptySarc.root, at.position(), at.rotation());
    }
}

void TreasuresController::place(int index, const Template& treasure) {
    const GameObject& at = *sarcophagusPos[static_cast<std::size_t>(index)];
    GameObject& box = world().instantiate(*sarcophagus.root, at.position(), at.rotation());
    // The copy has a TreasureBox because layoutProblems found one on the template. Its treasure
    // has to be set before a tap opens it.
    box.getComponent<TreasureBox>()->treasure = treasure;
    at.getComponent<TreasurePos>()->treasureSpawned = true;
}

void TreasuresController::SpawnMummy() {
    // spawnedMummy is also a level data field: set there, it makes even the first treasure speed
    // up a mummy already in the scene.
    if (spawnedMummy) {
        if (!tutorial) speedUpMummy();
        return;
    }
    if (tutorial) {
        spawnedMummy = true;
        setActive(tutorialMummy, true);
        showMessage(mummyAppearsTextEn, mummyAppearsTextSp);
        return;
    }
    // Takes the first free position in list order, not a random one. If none is free, spawnedMummy
    // stays false and the next treasure searches again.
    for (std::size_t i = 0; i < sarcophagusPos.size(); ++i) {
        const TreasurePos* p = positionAt(sarcophagusPos, i);
        if (!p || !p->free()) continue;
        spawnedMummy = true;
        const Vec3 at = sarcophagusPos[i]->position();
        if (mummy.root) {
            // Placed beside the position rather than on it: a position at x 5 puts the mummy at x
            // 3, with z set to 0.
            GameObject& loose =
                world().instantiate(*mummy.root, {at.x - kMummyOffsetX, at.y, 0}, mummy.root->rotation());
            if (auto* agent = loose.getComponent<NavAgent>(); agent && mummySpeed > 0) agent->speed = mummySpeed;
        }
        showMessage(mummyAppearsTextEn, mummyAppearsTextSp);
        return;
    }
}

// Finds the mummy by its tag, so it also works for one that this component did not create. Without
// a mummy, an Enemy or an agent the call changes nothing.
void TreasuresController::speedUpMummy() {
    GameObject* found = world().findWithTag("Mummy");
    if (!found) return;
    mummyScript_ = found->getComponent<Enemy>();
    if (!mummyScript_) return;
    // A mummy copied this frame has not taken its agent yet: it is the one on its own object.
    NavAgent* agent = mummyScript_->agent ? mummyScript_->agent.get() : found->getComponent<NavAgent>();
    // Added to the current pace, so the steps build up: a mummy set loose at 2 by the first
    // treasure goes to 2.5 with the second and 3 with the third.
    if (agent) agent->speed += kSpeedUp;
}

void TreasuresController::OpenEntrance(int treasuresCount) {
    if (entrance) {
        // Runs for each treasure; the first one already opens the exit, and later calls set the
        // same state again.
        if (auto* exit = entrance->getComponent<BoxCollider>()) exit->setEnabled(true);
        setOpen(entrance->getComponent<Animator>(), true);  // its look, if the exit has one
    }
    if (treasuresCount == 2) showMessage(exitTextEn, exitTextSp);
}

void TreasuresController::showMessage(const Ref<GameObject>& english, const Ref<GameObject>& spanish) const {
    const bool inSpanish = dataManager_ && dataManager_->spanish;
    setActive(inSpanish ? spanish : english, true);
}

}  // namespace tl
