// The end of a level: the win and lose panels, the star reveal and the level record.
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Advertising.h"
#include "player/MusicChanger.h"
#include "player/PlayerCanvas.h"
#include "progress/DataManager.h"

namespace tl {

// collectedTreasures starts at -1, so until the increment it is the index of the last treasure
// taken. With two treasures it is 1: star 1 shows at once and star 2 a second later, then the
// increment makes it 2, the count that recordResult stores. The star checks must therefore stay
// above the increment and recordResult below it.
void PlayerCanvas::Win() {
    if (musicManager) musicManager->Win();
    if (!tutorial) {
        if (collectedTreasures >= 0 && collectedTreasures <= 2) Treasure1();
        if (collectedTreasures >= 1 && collectedTreasures <= 2) invoke("Treasure2", 1);
        if (collectedTreasures == 2) invoke("Treasure3", 2);
    }
    canCountTimer = false;
    if (timeText) timeText->text = timeString(minTimer, secTimer);
    ++collectedTreasures;
    if (playerUI) playerUI->setActive(false);
    if (winPanel) winPanel->setActive(true);
    hideMummy();
    recordResult();
    gameObject().setActive(false);
}

void PlayerCanvas::recordResult() {
    DataManager* data = dataManager_.get();
    if (!data) return;
    // Level records start at scene number 2: scene 5 uses index 3. Lower numbers give a negative
    // index and end in the error below.
    const int index = world().scenes().active().number - 2;
    if (index < 0 || index >= static_cast<int>(data->levels.size()) || !data->levels[std::size_t(index)]) {
        logError("the game data holds no level record for scene " + std::to_string(index + 2) + "; the result is not kept");
        return;
    }
    ScriptableLevels& record = *data->levels[static_cast<std::size_t>(index)];
    // Only the gain is added to the total: three stars after an earlier best of one add 2, so
    // replaying a level does not count its stars twice.
    if (record.levelStats < collectedTreasures) {
        data->totalStars += collectedTreasures - record.levelStats;
        record.levelStats = collectedTreasures;
        data->Save();
    }
    const float wholeSeconds = std::trunc(secTimer);
    // A record of 0:00 stands for no time yet, so the first finish is stored whatever its length.
    if (record.minTimer == 0 && record.secTimer == 0) {
        record.minTimer = minTimer;
        record.secTimer = wholeSeconds;
        data->Save();
    } else if (record.minTimer >= minTimer) {
        // Fewer minutes win outright, so 1:50 replaces 2:10; the seconds decide only when the
        // minutes are equal.
        if (minTimer < record.minTimer || secTimer <= record.secTimer) {
            record.minTimer = minTimer;
            record.secTimer = wholeSeconds;
        }
        data->Save();
    }
}

// The tutorial is recognised by its scene name here, whereas Win goes by the tutorial field. Lose
// runs in either case.
void PlayerCanvas::Advertisements() {
    if (world().scenes().active().name != "Tutorial") {
        AdProvider& ads = world().system<Advertising>().provider();
        ads.initialize(gameID_);
        ads.show();
    }
    Lose();
}

void PlayerCanvas::Lose() {
    if (musicManager) musicManager->Lose();
    canCountTimer = false;
    if (gameOverTimeText) gameOverTimeText->text = timeString(minTimer, secTimer);
    if (playerUI) playerUI->setActive(false);
    if (losePanel) losePanel->setActive(true);
    hideMummy();
    gameObject().setActive(false);
}

void PlayerCanvas::hideMummy() {
    mummy_ = world().findWithTag("Mummy");
    if (mummy_) mummy_->setActive(false);
}

// n counts from 1 and the arrays from 0. An n of 0 would wrap to a huge unsigned index, which the
// bounds check turns away. If the slot has no picture in its first child, the star still appears
// with the sprite it already has.
void PlayerCanvas::revealStar(int n) {
    const auto i = static_cast<std::size_t>(n - 1);
    if (i >= treasuresCollectedImg.size() || i >= treasuresImg.size()) {
        logError("PlayerCanvas on \"" + gameObject().path() + "\": no star image or treasure slot " + std::to_string(n));
        return;
    }
    GameObject* star = treasuresCollectedImg[i].get();
    GameObject* slot = treasuresImg[i].get();
    auto* slotImage = slot && slot->child(0) ? slot->child(0)->getComponent<ui::Image>() : nullptr;
    if (star) {
        if (auto* starImage = star->getComponent<ui::Image>(); starImage && slotImage) starImage->sprite = slotImage->sprite;
        star->setActive(true);
    }
    if (starsCount) starsCount->text = std::to_string(n);
}

}  // namespace tl
