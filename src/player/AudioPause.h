#pragma once
// Pauses one audio source while the time scale is 0 and resumes it otherwise.
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace tl {

class AudioPause : public Component {
public:
    Ref<AudioSource> source;

    void update() override {
        if (!source) return;
        if (world().clock().timeScale() != 0) source->unPause();
        else source->pause();
    }

    static void describe(TypeBuilder<AudioPause>& t) { t.field("source", &AudioPause::source); }
};

}  // namespace tl
