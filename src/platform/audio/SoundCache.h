#pragma once
// Rendered sounds kept on disk so that a second start renders nothing (see DiskCache): one file
// a sound, keyed by its description's text, the synthesizer's version and the engine rate. A
// file that is damaged, truncated, of another version or of another length reads as missing,
// and the sound is rendered anew. Any thread; the folder is made by the constructor.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/Synth.h"
#include "platform/core/DiskCache.h"

namespace tl {

class SoundCache {
public:
    /// Keeps files in folder, made if missing, for the synthesizer of this version (another
    /// version's files read as missing). An empty folder, or one that cannot be made (see
    /// problem()), keeps nothing: every load misses and every store fails.
    explicit SoundCache(std::string folder, std::uint32_t version = kSynthVersion);

    /// The key of a sound description: a hash of its text, the synthesizer's version and rate.
    std::uint64_t keyOf(std::string_view description) const;

    struct Read {
        /// The samples when the file was there and whole.
        std::optional<std::vector<float>> samples;
        /// Why a file that was there could not be used; empty when it was used or missing.
        std::string problem;
    };
    /// The mono samples stored under key, if the file holds exactly `frames` of them intact.
    Read load(std::uint64_t key, std::size_t frames) const;
    /// Stores mono samples under key; false with error set when it cannot (nothing is left half-written).
    bool store(std::uint64_t key, const std::vector<float>& samples, std::string& error) const;

    /// The file for key.
    std::string fileOf(std::uint64_t key) const { return files_.fileOf(key); }
    const std::string& folder() const { return files_.folder(); }
    /// Why the folder cannot be used; empty when it can.
    const std::string& problem() const { return files_.problem(); }

private:
    DiskCache files_;
};

}  // namespace tl
