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

SoundLoad loadSound(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {nullptr, path + ": cannot read the sound: " + std::strerror(errno)};
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return {nullptr, path + ": cannot read the sound: " + std::strerror(errno)};
    return parseSound(text.str(), path);
}

}  // namespace tl
