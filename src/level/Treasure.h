#pragma once
// A treasure risen from its sarcophagus: it glides to a point above the player until it is taken
// (Collect, called by the treasure's own animation once it hovers there), then it counts itself
// on the player's HUD, opens the exit, sets the mummy loose or makes it faster, and trails the
// player with an offset drawn afresh every 2 seconds.
//
// Callbacks: start finds the chamber, the player and its own parts and starts the repeating
// RandomMove; update glides towards the target.
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"

namespace tl {

class PlayerCanvas;
class TreasuresController;

class Treasure : public Component {
public:
    /// Before it is taken the treasure hovers this high above the player.
    static constexpr float kHoverHeight = 1.0f;
    /// The trailing offset: first drawn this long after creation, then every kMovePeriod seconds.
    static constexpr float kFirstMove = 3.0f;
    static constexpr float kMovePeriod = 2.0f;
    /// Each coordinate of the trailing offset lies within plus or minus this.
    static constexpr float kDrift = 0.5f;

    float speed = 1;

    void start() override;
    void update() override;

    /// Takes the treasure; only the first call counts.
    void Collect();
    /// Draws a new trailing offset.
    void RandomMove();

    bool collected() const { return collected_; }
    /// The trailing offset from the player.
    Vec2 offset() const { return {distanceX_, distanceY_}; }

    static void describe(TypeBuilder<Treasure>& t);

private:
    void fillSlot(PlayerCanvas& canvas) const;

    Ref<TreasuresController> tController_;
    Ref<PlayerCanvas> playerCanvas_;
    Ref<GameObject> player_;
    bool collected_ = false;
    float distanceX_ = 0, distanceY_ = 0;
    SpriteHandle sprite_;
    Ref<AudioSource> source_;
};

}  // namespace tl
