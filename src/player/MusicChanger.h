#pragma once
// The level's music: exploration at first, a quick cross-fade to the chase once the mummy is
// loose, and at the end a win fanfare or a defeat jingle, then 2 s later an ambient loop.
// Callbacks: start sets the opening volumes; update runs the cross-fade.
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

namespace tl {

class MusicChanger : public Component {
public:
    Ref<AudioSource> source, source2, source3;
    std::shared_ptr<const AudioClip> winFanfare, loseFanfare, ambient;
    Ref<AudioSource> camAudio;
    Ref<GameObject> treasuresController;

    void start() override;
    void update() override;
    void Win();
    void Lose();
    void AmbientSoundPlay();
    bool spawnedMummy() const { return spawnedMummy_; }

    static void describe(TypeBuilder<MusicChanger>& t);

private:
    bool mummyLoose() const;
    void endLevel();

    bool spawnedMummy_ = false;
    float musicFadeSpeed_ = 5;
};

}  // namespace tl
