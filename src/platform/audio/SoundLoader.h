#pragma once
// Loading sound clips for scene data: a .sound description (see Synth.h), rendered here and now.
// The game renders in the background instead (SoundRenderer); these serve tools and tests.
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace tl {

struct SoundLoad {
    std::shared_ptr<const AudioClip> clip;
    /// Empty on success; otherwise names the file (and line) and says what was expected.
    std::string error;
    explicit operator bool() const { return clip != nullptr; }
};

/// Reads and renders the sound description at path; the clip is named after the path.
SoundLoad loadSound(const std::string& path);
/// Renders a description held in memory; name stands for the file in messages and the clip.
SoundLoad parseSound(std::string_view text, const std::string& name);
/// Reads the description file at path into text; returns the error naming the file, or "".
std::string readSoundFile(const std::string& path, std::string& text);

}  // namespace tl
