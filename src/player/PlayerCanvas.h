#pragma once
// The player's status for one level and its HUD: hearts, lantern oil and its flicker, torches,
// treasures, the level timer, and the sprite's tint when hurt or slowed; also the end of the
// level (Win, Lose). Sits on the object tagged "Player".
//
// Callbacks: start begins the oil drain and reads the game data; update runs the timer, the oil
// display and the low-oil flicker. Deactivating the player ends every sequence it started.
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace tl {

class DataManager;
class MusicChanger;
class RandomTrapsController;

class PlayerCanvas : public Component {
public:
    bool invencible = false;
    bool tutorial = false;

    int health = 0;
    int maxHealth = 3;
    Ref<ui::Image> heart1, heart2, heart3;
    SpriteHandle fullHeart, emptyHeart;
    bool dead = false;
    Ref<SpriteRenderer> playerSprite;
    bool canPlaceTorch = false;
    Ref<GameObject> torchSup;
    bool slowed = false;
    Color slowedColor{0.8f, 0.7f, 0.4f, 1};
    Ref<ui::Image> oilFill;
    float oilAmount = 100;
    Ref<ui::Text> oilText;
    int timeBetweenConsume = 1;
    Ref<GameObject> lanternLight;
    Ref<ui::Text> torchCountText;
    Ref<ui::Image> collectedTorchImg;
    int torchCount = 0;
    int collectedTreasures = -1;
    std::vector<Ref<GameObject>> treasuresImg;
    Ref<GameObject> winPanel, losePanel;
    std::vector<Ref<GameObject>> treasuresCollectedImg;
    Ref<GameObject> playerUI;
    Ref<ui::Text> starsCount, timeText, gameOverTimeText, pauseTimerText;
    int minTimer = 0;
    float secTimer = 0;
    bool canCountTimer = true;
    Ref<MusicChanger> musicManager;
    Ref<RandomTrapsController> traps;  // level data; nothing here reads it
    int levelLoaded = 0;
    Ref<AudioSource> sourceHealth;
    std::vector<std::shared_ptr<const AudioClip>> hurtClips;

    void awake() override;
    void start() override;
    void update() override;

    void TakeDamage();
    void CollectProp();
    void TorchBut();
    void Slowed();
    void OilConsume();
    void ShowTimer();
    Sequence DamageColor();
    Sequence BlinkingLight();
    Sequence SlowedBlink();

    // The end of the level.
    void Win();
    void Lose();
    void Advertisements();
    void Treasure1() { revealStar(1); }
    void Treasure2() { revealStar(2); }
    void Treasure3() { revealStar(3); }

    /// The level time as the panels show it: minutes, ":" or ":0", whole seconds (2:07, 12:30).
    static std::string timeString(int minutes, float seconds);
    /// An oil amount as the HUD shows it: no trailing zeros, then "%".
    static std::string oilString(float amount);

    static void describe(TypeBuilder<PlayerCanvas>& t);

private:
    void showOil();
    void showTorches();
    void playHurtSound();
    void revealStar(int n);
    void hideMummy();
    void recordResult();

    Ref<GameObject> mummy_;
    std::string gameID_;
    Color standardColor_;
    float random_ = 0;
    bool canBlink_ = true;
    Ref<DataManager> dataManager_;
    // What the timer and oil texts last showed, and the texts themselves.
    std::pair<int, int> timerShown_{-1, -1};
    std::string timerText_;
    float oilShown_ = std::numeric_limits<float>::quiet_NaN();
    std::string oilText_;
};

}  // namespace tl
