#pragma once
// In a level: keeps the map button (its own object) only where the level was won before, by the
// stars stored for this level at the last save.
//
// Callbacks: start decides once.
#include "platform/core/GameObject.h"

namespace tl {

class MapaDesbloq : public Component {
public:
    Ref<GameObject> dataManager;  // the game data's object, found by tag at start

    void start() override;

    static void describe(TypeBuilder<MapaDesbloq>& t);
};

}  // namespace tl
