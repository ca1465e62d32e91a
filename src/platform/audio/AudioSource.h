#pragma once
// A sound emitter on a scene object: its own clip (played, paused, resumed, stopped) plus any
// number of overlapping one-shots, all sent to one mixer group. Sound runs in real time: the
// time scale does not pause it (the game pauses sources itself). Deactivating, disabling or
// destroying the source stops everything it plays.
//
// Fields for scene data: clip, volume (0..1), loop, playOnAwake, output (a mixer group name).
// Operations by name: Play, Stop, Pause, UnPause.
#include <memory>
#include <string>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"

namespace tl {

class AudioSystem;

class AudioSource final : public Component {
public:
    /// The source's own clip; scene data sets it as a "sound" asset.
    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    /// A different clip stops the source's own clip (one-shots play on).
    void setClip(std::shared_ptr<const AudioClip> c);
    /// 0 to 1; the mixer's group gains act on top of it.
    float volume() const { return volume_; }
    /// Clamped to 0..1; reaches whatever is playing at once.
    void setVolume(float v);
    /// The source's own clip starts over when it ends.
    bool loop() const { return loop_; }
    /// Takes effect at the next play().
    void setLoop(bool l) { loop_ = l; }
    /// Play when the source comes on (created active, activated or enabled).
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool p) { playOnAwake_ = p; }
    /// The mixer group the source plays through, "Master" unless set.
    const std::string& output() const { return output_; }
    /// The mixer group; an unknown name logs an error and the source plays through Master.
    void setOutput(std::string group);

    /// Plays the clip from its start (restarting it if it plays or is paused).
    void play();
    /// Plays a clip once at volume x volumeScale, overlapping whatever plays; also while paused.
    void playOneShot(std::shared_ptr<const AudioClip> c, float volumeScale = 1);
    /// Stops the clip and every one-shot.
    void stop();
    /// Holds the clip and the one-shots where they are.
    void pause();
    /// Continues what pause() held, from where it was; does nothing if nothing was paused
    /// (a source that never started, or one stopped since).
    void unPause();
    /// The source's own clip is playing and not paused (one-shots do not count).
    bool isPlaying() const;
    /// Seconds into the source's own clip, also while paused; 0 once stopped or ended.
    double time() const;

    /// Plays the clip when playOnAwake is set: each time the source comes on.
    void onEnable() override;
    /// Stops everything: a source that is off is silent.
    void onDisable() override;
    /// The fields and operations above, for scene data.
    static void describe(TypeBuilder<AudioSource>& t);

private:
    friend class AudioSystem;
    AudioSystem& system() const;
    AudioSystem* existing() const;

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool playOnAwake_ = false;
    std::string output_ = "Master";
    VoiceId main_ = 0;                // the voice of the source's own clip
    mutable std::string badOutput_;   // the unknown group last reported, so it is reported once
    mutable AudioSystem* system_ = nullptr;
};

}  // namespace tl
