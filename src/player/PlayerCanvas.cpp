/*
 * Keeps the player's counters and draws them on the HUD. A repeating OilConsume call drains the
 * oil, while update advances the clock and redraws timer and oil from the public fields, so a
 * change made to those from elsewhere shows on the next frame. TakeDamage lowers the health and,
 * at zero, goes through Advertisements to Lose. The tints and the flicker are sequences that
 * suspend in waitSeconds and are held in check by the flags canBlink_ and slowed.
 */
#include "player/PlayerCanvas.h"

#include <charconv>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/GameConfig.h"
#include "platform/anim/Animator.h"
#include "level/RandomTrapsController.h"  // the traps field
#include "level/TorchPlace.h"
#include "player/MusicChanger.h"  // the musicManager field
#include "progress/DataManager.h"

namespace tl {

void PlayerCanvas::describe(TypeBuilder<PlayerCanvas>& t) {
    t.field("invencible", &PlayerCanvas::invencible)
        .field("tutorial", &PlayerCanvas::tutorial)
        .field("health", &PlayerCanvas::health)
        .field("maxHealth", &PlayerCanvas::maxHealth)
        .field("heart1", &PlayerCanvas::heart1)
        .field("heart2", &PlayerCanvas::heart2)
        .field("heart3", &PlayerCanvas::heart3)
        .field("fullHeart", &PlayerCanvas::fullHeart)
        .field("emptyHeart", &PlayerCanvas::emptyHeart)
        .field("dead", &PlayerCanvas::dead)
        .field("playerSprite", &PlayerCanvas::playerSprite)
        .field("canPlaceTorch", &PlayerCanvas::canPlaceTorch)
        .field("torchSup", &PlayerCanvas::torchSup)
        .field("slowed", &PlayerCanvas::slowed)
        .field("slowedColor", &PlayerCanvas::slowedColor)
        .field("oilFill", &PlayerCanvas::oilFill)
        .field("oilAmount", &PlayerCanvas::oilAmount)
        .field("oilText", &PlayerCanvas::oilText)
        .field("timeBetweenConsume", &PlayerCanvas::timeBetweenConsume)
        .field("lanternLight", &PlayerCanvas::lanternLight)
        .field("torchCountText", &PlayerCanvas::torchCountText)
        .field("collectedTorchImg", &PlayerCanvas::collectedTorchImg)
        .field("torchCount", &PlayerCanvas::torchCount)
        .field("collectedTreasures", &PlayerCanvas::collectedTreasures)
        .field("treasuresImg", &PlayerCanvas::treasuresImg)
        .field("winPanel", &PlayerCanvas::winPanel)
        .field("losePanel", &PlayerCanvas::losePanel)
        .field("treasuresCollectedImg", &PlayerCanvas::treasuresCollectedImg)
        .field("playerUI", &PlayerCanvas::playerUI)
        .field("starsCount", &PlayerCanvas::starsCount)
        .field("timeText", &PlayerCanvas::timeText)
        .field("gameOverTimeText", &PlayerCanvas::gameOverTimeText)
        .field("pauseTimerText", &PlayerCanvas::pauseTimerText)
        .field("minTimer", &PlayerCanvas::minTimer)
        .field("secTimer", &PlayerCanvas::secTimer)
        .field("canCountTimer", &PlayerCanvas::canCountTimer)
        .field("musicManager", &PlayerCanvas::musicManager)
        .field("traps", &PlayerCanvas::traps)
        .field("levelLoaded", &PlayerCanvas::levelLoaded)
        .field("sourceHealth", &PlayerCanvas::sourceHealth)
        .field("hurtClips", &PlayerCanvas::hurtClips);
    // OilConsume, Treasure2 and Treasure3 are also called by name through invokeRepeating and
    // invoke, so a rename has to change the strings in both places.
    t.op("TakeDamage", &PlayerCanvas::TakeDamage)
        .op("CollectProp", &PlayerCanvas::CollectProp)
        .op("TorchBut", &PlayerCanvas::TorchBut)
        .op("Slowed", &PlayerCanvas::Slowed)
        .op("OilConsume", &PlayerCanvas::OilConsume)
        .op("ShowTimer", &PlayerCanvas::ShowTimer)
        .op("DamageColor", &PlayerCanvas::DamageColor)
        .op("BlinkingLight", &PlayerCanvas::BlinkingLight)
        .op("SlowedBlink", &PlayerCanvas::SlowedBlink)
        .op("Win", &PlayerCanvas::Win)
        .op("Lose", &PlayerCanvas::Lose)
        .op("Advertisements", &PlayerCanvas::Advertisements)
        .op("Treasure1", &PlayerCanvas::Treasure1)
        .op("Treasure2", &PlayerCanvas::Treasure2)
        .op("Treasure3", &PlayerCanvas::Treasure3);
}

// Fractions are cut, not rounded: 2 minutes and 7.9 seconds give "2:07". Testing the uncut seconds
// for the padding is enough, since 9.99 is below 10 and its whole part 9 is a single digit too.
std::string PlayerCanvas::timeString(int minutes, float seconds) {
    const int whole = static_cast<int>(std::trunc(seconds));
    return std::to_string(minutes) + (seconds < 10 ? ":0" : ":") + std::to_string(whole);
}

// Without a precision, to_chars writes the shortest digits that read back as the same float: 100
// gives "100%" and 99.5 gives "99.5%". If the digits do not fit the buffer, to_string steps in
// with its six decimals.
std::string PlayerCanvas::oilString(float amount) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, amount, std::chars_format::fixed);
    return (ec == std::errc() ? std::string(buf, end) : std::to_string(amount)) + "%";
}

void PlayerCanvas::awake() {
    // The advertising network's identifier for this game is configuration, never a constant.
    gameID_ = GameConfig::get("services.advertisingGameId");
}

void PlayerCanvas::start() {
    // The first unit of oil goes after one full interval, not at once. An interval of zero or less
    // is reported and no drain is started, so the oil then stays as it is unless something else
    // spends it.
    if (timeBetweenConsume > 0) invokeRepeating("OilConsume", float(timeBetweenConsume), float(timeBetweenConsume));
    else logError("PlayerCanvas on \"" + gameObject().path() + "\": timeBetweenConsume must be at least 1 second");
    health = maxHealth;
    showTorches();
    if (playerSprite) standardColor_ = playerSprite->color;
    // With no such object or component dataManager_ stays null, and recordResult then returns
    // without keeping anything.
    if (GameObject* data = world().findWithTag("DataManager")) dataManager_ = data->getComponent<DataManager>();
}

void PlayerCanvas::update() {
    if (canCountTimer) {
        secTimer += world().deltaTime();
        // The wrap keeps secTimer below 60 for the texts, because timeString does not carry
        // seconds over into minutes.
        if (secTimer >= 60) {
            ++minTimer;
            secTimer = 0;
        }
    }
    ShowTimer();
    if (oilAmount >= 0 && health > 0) showOil();
    // canBlink_ is false while a flicker runs, so they never overlap; the next starts on the first
    // update after the last has ended, which keeps the lantern flickering for as long as the oil
    // lies between 0 and 10.
    if (oilAmount < 10 && oilAmount > 0 && canBlink_) startSequence(BlinkingLight());
    // Repeated every frame on purpose: a flicker under way when the oil runs out still switches
    // the light on at its half-way point, and this puts it out again.
    if (oilAmount <= 0 && lanternLight) lanternLight->setActive(false);
}

// Both run every frame: the text is put together again only when what it shows has changed.
void PlayerCanvas::ShowTimer() {
    const std::pair shown{minTimer, static_cast<int>(std::trunc(secTimer))};
    // The text itself is compared as well as the numbers, so anything else that writes to it is
    // overwritten on the next frame. timerShown_ starts at -1, -1, which no running time matches,
    // so the first call draws.
    if (!pauseTimerText || (shown == timerShown_ && pauseTimerText->text == timerText_)) return;
    timerShown_ = shown;
    timerText_ = timeString(minTimer, secTimer);
    pauseTimerText->text = timerText_;
}

void PlayerCanvas::showOil() {
    if (oilFill) oilFill->fillAmount = oilAmount / 100;
    // oilShown_ starts as NaN, which equals nothing, so the first call always writes the text. The
    // fill above is set on every call, taking 100 as a full lantern: 35 gives 0.35.
    if (!oilText || (oilAmount == oilShown_ && oilText->text == oilText_)) return;
    oilShown_ = oilAmount;
    oilText_ = oilString(oilAmount);
    oilText->text = oilText_;
}

void PlayerCanvas::showTorches() {
    if (torchCountText) torchCountText->text = std::to_string(torchCount);
}

void PlayerCanvas::OilConsume() {
    if (oilAmount <= 0 || health <= 0) return;
    oilAmount -= 1.0f;
    showOil();
}

// One random time serves both halves: a draw of 0.12 means 0.12 s dark, then 0.12 s lit. Clearing
// canBlink_ must come before the first wait, or update would start another flicker on the next
// frame.
Sequence PlayerCanvas::BlinkingLight() {
    canBlink_ = false;
    random_ = world().random().range(0.05f, 0.2f);
    if (lanternLight) lanternLight->setActive(false);
    co_await waitSeconds(random_);
    if (lanternLight) lanternLight->setActive(true);
    co_await waitSeconds(random_);
    canBlink_ = true;
}

// While invencible a hit shows the tint but costs no health. Otherwise health drops first and the
// new value picks the heart to empty, from heart3 down to heart1: the first hit at 3 leaves 2 and
// empties heart3. A value above 2, possible with a larger maxHealth, matches no case and changes
// no heart.
void PlayerCanvas::TakeDamage() {
    if (invencible) startSequence(DamageColor());
    if (dead || invencible) return;
    --health;
    startSequence(DamageColor());
    auto empty = [&](Ref<ui::Image>& heart) {
        if (heart) heart->sprite = emptyHeart;
    };
    switch (health) {
        case 2: empty(heart3); playHurtSound(); break;
        case 1: empty(heart2); playHurtSound(); break;
        case 0:
            empty(heart1);
            // Set before the level is ended, so that further hits return at the top and cannot end
            // it twice.
            dead = true;
            Advertisements();
            break;
        default: break;
    }
}

void PlayerCanvas::playHurtSound() {
    if (!sourceHealth || hurtClips.empty()) return;
    sourceHealth->setClip(hurtClips[static_cast<std::size_t>(world().random().range(0, int(hurtClips.size())))]);
    sourceHealth->play();
}

Sequence PlayerCanvas::DamageColor() {
    if (playerSprite) playerSprite->color = {1, 0, 0, 1};
    co_await waitSeconds(0.5f);
    if (playerSprite) playerSprite->color = {1, 1, 1, 1};
}

void PlayerCanvas::CollectProp() {
    ++torchCount;
    showTorches();
    if (collectedTorchImg)
        if (auto* anim = collectedTorchImg->gameObject().getComponent<Animator>()) anim->setTrigger("+1");
}

void PlayerCanvas::TorchBut() {
    // A support without its component could take the torch and show nothing for it.
    TorchPlace* support = torchSup ? torchSup->getComponent<TorchPlace>() : nullptr;
    // All three conditions are checked before anything changes, so a refused press costs no torch
    // and the count cannot drop below 0 here.
    if (!canPlaceTorch || torchCount <= 0 || !support) return;
    support->PlaySound();
    support->PlaceTorch();
    --torchCount;
    showTorches();
}

void PlayerCanvas::Slowed() { startSequence(SlowedBlink()); }

// Blinks until other code clears slowed. The flag is read only after a full round of 0.4 s, so the
// blinking can outlast the clearing by that long. The flag is set here at the start, so clearing
// it beforehand has no effect.
Sequence PlayerCanvas::SlowedBlink() {
    slowed = true;
    do {
        if (playerSprite) playerSprite->color = slowedColor;
        co_await waitSeconds(0.2f);
        if (playerSprite) playerSprite->color = standardColor_;
        co_await waitSeconds(0.2f);
    } while (slowed);
    if (playerSprite) playerSprite->color = standardColor_;
}

}  // namespace tl
