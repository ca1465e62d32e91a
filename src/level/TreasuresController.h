#pragma once
// The treasure chamber of a level, on the object tagged "TController": at start it deals three
// closed sarcophagi holding the level's treasures and empty ones over the sarcophagus positions;
// each treasure taken opens the exit, sets the mummy loose (or makes it faster) and shows the
// level's messages in the chosen language.
//
// Callbacks: start deals the sarcophagi, then finds the game data. Treasures call OpenEntrance
// and SpawnMummy when they are taken.
#include <string>
#include <vector>

#include "level/LevelDataProblem.h"
#include "platform/core/GameObject.h"

namespace tl {

class DataManager;
class Enemy;

class TreasuresController : public Component {
public:
    /// How much faster each treasure after the first makes the mummy.
    static constexpr float kSpeedUp = 0.5f;
    /// The mummy is set loose this far towards negative x of its position.
    static constexpr float kMummyOffsetX = 2.0f;

    bool tutorial = false;
    Template mummy;
    /// The mummy's pace when it is set loose, the level's own; 0 keeps its template's.
    float mummySpeed = 0;
    Ref<GameObject> tutorialMummy;
    Template sarcophagus;
    Template emptySarc;
    Template treasure1, treasure2, treasure3;
    std::vector<Ref<GameObject>> sarcophagusPos;
    Ref<GameObject> mummyAppearsTextEn, mummyAppearsTextSp;
    Ref<GameObject> entrance;
    Ref<GameObject> exitTextEn, exitTextSp;
    bool spawnedMummy = false;

    void start() override;

    /// Deals the sarcophagi over sarcophagusPos; nothing in the tutorial, nor when the data
    /// cannot be dealt (logged, see layoutProblems).
    void SpawnTreasureBoxes();
    /// The first call sets the mummy loose; later ones outside the tutorial make it faster.
    void SpawnMummy();
    /// Switches the exit's trigger on and sets its animator's "Open" (how an open exit looks); with
    /// treasuresCount 2 (all three held) shows the exit message.
    void OpenEntrance(int treasuresCount);

    /// What keeps the layout from being dealt: too few positions, an entry without TreasurePos,
    /// no position free for the first treasure, a template missing. Empty in the tutorial.
    std::vector<LevelDataProblem> layoutProblems() const;
    /// Every problem of this component's level data: the layout's, the mummy's and the exit's.
    std::vector<LevelDataProblem> problems() const;

    static void describe(TypeBuilder<TreasuresController>& t);

private:
    void place(int index, const Template& treasure);
    void showMessage(const Ref<GameObject>& english, const Ref<GameObject>& spanish) const;
    void speedUpMummy();
    int draw() const;
    std::string where() const;

    Ref<Enemy> mummyScript_;
    Ref<DataManager> dataManager_;
    int random_ = 0, random2_ = 0, random3_ = 0;
};

}  // namespace tl
