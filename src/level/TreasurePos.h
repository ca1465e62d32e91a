#pragma once
// A sarcophagus position of the treasure layout: a marker with three flags and no behaviour.
// The layout sets treasureSpawned; the other two flags only come from level data and keep the
// position out of the first treasure draw and out of the mummy's release.
#include "platform/core/GameObject.h"

namespace tl {

class TreasurePos : public Component {
public:
    bool treasureSpawned = false;
    bool emptySarcSpawned = false;
    bool mummySpawned = false;

    /// None of the three flags is set: the first treasure and the mummy may go here.
    bool free() const { return !treasureSpawned && !emptySarcSpawned && !mummySpawned; }

    static void describe(TypeBuilder<TreasurePos>& t) {
        t.field("treasureSpawned", &TreasurePos::treasureSpawned)
            .field("emptySarcSpawned", &TreasurePos::emptySarcSpawned)
            .field("mummySpawned", &TreasurePos::mummySpawned);
    }
};

}  // namespace tl
