/*
 * Turns a sound description into a finished clip on the calling thread: the file is read whole,
 * parsed and rendered before the call returns, and the first step to fail ends it with a null clip
 * and its message.
 */
#include "platform/audio/SoundLoader.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/audio/SoundScript.h"
#include "platform/audio/Synth.h"

namespace tl {

SoundLoad parseSound(std::string_view text, const std::string& name) {
    SoundParse parsed = parseSoundScript(text, name);
    if (!parsed.error.empty()) return {nullptr, std::move(parsed.error)};
    return {std::make_shared<const AudioClip>(renderSound(parsed.sound, name)), {}};
}

std::string readSoundFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return path + ": cannot read the sound: " + std::strerror(errno);
    std::ostringstream all;
    all << in.rdbuf();
    // An empty file sets failbit on all, not badbit on in, so it passes here as empty text and
    // fails in the parser.
    if (in.bad()) return path + ": cannot read the sound: " + std::strerror(errno);
    text = std::move(all).str();
    return {};
}

SoundLoad loadSound(const std::string& path) {
    std::string text;
    if (std::string error = readSoundFile(path, text); !error.empty()) return {nullptr, std::move(error)};
    return parseSound(text, path);
}

}  // namespace tl
