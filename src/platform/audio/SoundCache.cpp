/*
 * Stores rendered samples on disk as the raw bytes of their floats and reads them back the same
 * way, with no conversion. keyOf() turns a description into the key that load() and store() take.
 */
#include "platform/audio/SoundCache.h"

#include <cstring>
#include <span>

#include "platform/audio/AudioClip.h"

namespace tl {

SoundCache::SoundCache(std::string folder, std::uint32_t version) : files_(std::move(folder), "pcm", version) {}

std::uint64_t SoundCache::keyOf(std::string_view description) const {
    // The sample rate is part of the hashed text, so a changed rate leads to different keys.
    return files_.keyOf("rate " + std::to_string(kAudioRate) + "\n" + std::string(description));
}

SoundCache::Read SoundCache::load(std::uint64_t key, std::size_t frames) const {
    // The size is asked for in bytes: 1000 frames of 4-byte floats make 4000.
    DiskCache::Read bytes = files_.load(key, frames * sizeof(float));
    Read r{std::nullopt, std::move(bytes.problem)};
    if (bytes.bytes) {
        std::vector<float> samples(frames);
        std::memcpy(samples.data(), bytes.bytes->data(), bytes.bytes->size());
        r.samples = std::move(samples);
    }
    return r;
}

bool SoundCache::store(std::uint64_t key, const std::vector<float>& samples, std::string& error) const {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(samples.data());
    return files_.store(key, std::span<const std::uint8_t>(bytes, samples.size() * sizeof(float)), error);
}

}  // namespace tl
