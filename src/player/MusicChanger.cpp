/*
 * Steers the level's music through three sources. While update sees a spawned mummy it fades
 * source out and source2 in, and spawnedMummy_ latches when source falls silent, so the fade runs
 * once. Win and Lose share endLevel, which hands source the ambient clip and leaves a delayed call
 * to start it.
 */
#include "player/MusicChanger.h"

#include <algorithm>

#include "level/TreasuresController.h"
#include "platform/core/World.h"

namespace tl {

namespace {
// The clamp stops a long frame from overshooting: at speed 5 a 0.3 s frame gives t = 1.5, which
// counts as 1 and lands on b.
float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
}  // namespace

void MusicChanger::describe(TypeBuilder<MusicChanger>& t) {
    t.field("source", &MusicChanger::source)
        .field("source2", &MusicChanger::source2)
        .field("source3", &MusicChanger::source3)
        .field("winFanfare", &MusicChanger::winFanfare)
        .field("loseFanfare", &MusicChanger::loseFanfare)
        .field("ambient", &MusicChanger::ambient)
        .field("camAudio", &MusicChanger::camAudio)
        .field("treasuresController", &MusicChanger::treasuresController);
    t.op("Win", &MusicChanger::Win).op("Lose", &MusicChanger::Lose).op("AmbientSoundPlay", &MusicChanger::AmbientSoundPlay);
}

void MusicChanger::start() {
    if (source) source->setVolume(0.5f);
    if (source2) {
        source2->setVolume(0);
        source2->pause();
    }
}

bool MusicChanger::mummyLoose() const {
    auto* controller = treasuresController ? treasuresController->getComponent<TreasuresController>() : nullptr;
    return controller && controller->spawnedMummy;
}

void MusicChanger::update() {
    if (spawnedMummy_ || !mummyLoose() || !source || !source2) return;
    const float t = musicFadeSpeed_ * world().deltaTime();
    source2->unPause();
    source->setVolume(lerp(source->volume(), 0, t));
    // Each frame takes off a share of what is left, so the volume would only creep towards 0; the
    // cut at 0.1 ends the fade. At 60 frames a second it falls from 0.5 to the cut in 19 frames.
    if (source->volume() <= 0.1f) {
        source->setVolume(0);
        source->pause();
        spawnedMummy_ = true;
        source2->unPause();
    }
    source2->setVolume(lerp(source2->volume(), 0.5f, t));
}

void MusicChanger::endLevel() {
    if (source) {
        source->pause();
        source->setClip(ambient);
        source->setVolume(0.5f);
    }
    // source already holds the ambient clip by now, so the delayed call has only to start it.
    invoke("AmbientSoundPlay", 2);
    if (camAudio) camAudio->pause();
    if (source2) source2->pause();
}

void MusicChanger::Win() {
    endLevel();
    if (source2) {
        source2->setClip(nullptr);
        source2->playOneShot(winFanfare);
    }
}

void MusicChanger::Lose() {
    endLevel();
    if (source3) source3->play();
}

void MusicChanger::AmbientSoundPlay() {
    if (!source) return;
    source->unPause();
    source->play();
}

}  // namespace tl
