#include "platform/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <future>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace tl {
namespace {

constexpr int kFirstChannels = 32;
// A clip longer than this (music, ambience) is put in the device's format off the main thread:
// a minute of music takes milliseconds, more than a frame can spare.
constexpr std::size_t kConvertAsideFrames = kAudioRate;
constexpr int kMostChannels = 256;
bool deviceTaken = false;

Sint16 toInt16(float s) {
    const float x = std::clamp(s, -1.0f, 1.0f) * 32767.0f;
    return static_cast<Sint16>(x + (x >= 0 ? 0.5f : -0.5f));
}

void put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xff));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    put16(b, static_cast<std::uint16_t>(v & 0xffff));
    put16(b, static_cast<std::uint16_t>(v >> 16));
}

// A 16-bit WAV image of the samples: SDL_mixer converts it to whatever the device took.
std::vector<std::uint8_t> wavImage(const std::vector<float>& samples, int clipChannels) {
    const auto channels = static_cast<std::uint16_t>(clipChannels);
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> b;
    b.reserve(44 + dataBytes);
    for (char ch : std::string_view("RIFF")) b.push_back(static_cast<std::uint8_t>(ch));
    put32(b, 36 + dataBytes);
    for (char ch : std::string_view("WAVEfmt ")) b.push_back(static_cast<std::uint8_t>(ch));
    put32(b, 16);
    put16(b, 1);  // integer PCM
    put16(b, channels);
    put32(b, kAudioRate);
    put32(b, static_cast<std::uint32_t>(kAudioRate) * channels * 2);
    put16(b, static_cast<std::uint16_t>(channels * 2));
    put16(b, 16);
    for (char ch : std::string_view("data")) b.push_back(static_cast<std::uint8_t>(ch));
    put32(b, dataBytes);
    b.resize(44 + dataBytes);
    std::uint8_t* out = b.data() + 44;
    for (float s : samples) {
        const auto v = SDL_SwapLE16(static_cast<Uint16>(toInt16(s)));
        std::memcpy(out, &v, 2);
        out += 2;
    }
    return b;
}

// The device's own format, 16-bit stereo at the engine rate, straight from the samples: no
// conversion pass after it, so a minute of music is ready in a few milliseconds.
std::vector<Sint16> stereoImage(const std::vector<float>& samples, int channels) {
    std::vector<Sint16> out(channels == 1 ? samples.size() * 2 : samples.size());
    if (channels == 1) {
        for (std::size_t i = 0; i < samples.size(); ++i) out[2 * i] = out[2 * i + 1] = toInt16(samples[i]);
    } else {
        for (std::size_t i = 0; i < samples.size(); ++i) out[i] = toInt16(samples[i]);
    }
    return out;
}

bool deviceTakesStereo16() {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    return Mix_QuerySpec(&rate, &format, &channels) && rate == kAudioRate && format == AUDIO_S16SYS && channels == 2;
}

/// ALSA reports every step of a failed open (eight lines when there is no card) through its
/// own error handler, which writes to standard error. SDL loads the library itself, so we
/// load the same one and silence that handler before SDL opens the device; whatever SDL then
/// reports comes back through its own error string. Without ALSA there is nothing to silence.
extern "C" void dropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

void silenceAlsa() {
    static const bool done = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);  // kept open: the handler lives in it
        if (!alsa) return false;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(dropAlsaMessage);
        return true;
    }();
    (void)done;
}

/// Said once per process however many worlds try: a player needs to hear it once.
void sayNoDevice() {
    static bool said = false;
    if (std::exchange(said, true)) return;
    logInfo("no sound device found; playing without sound");
}

int mixVolume(float gain) {
    return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

struct SdlAudioBackend::Impl {
    struct Channel {
        VoiceId voice = 0;
        std::shared_ptr<const AudioClip> clip;  // kept alive while the channel plays it
    };
    struct Cached {
        std::weak_ptr<const AudioClip> clip;
        Mix_Chunk* chunk = nullptr;
        std::vector<Sint16> pcm;  // the chunk's samples when they are the device's own format
    };
    /// A long clip being put in the device's format; the job holds the clip, so its samples last.
    struct Converting {
        std::shared_ptr<const AudioClip> clip;
        std::future<std::vector<Sint16>> pcm;
    };
    /// A voice whose clip is still being rendered or converted: what was asked of it meanwhile.
    struct Waiting {
        VoiceId voice = 0;
        VoiceStart start;
        bool paused = false;
    };
    std::vector<Channel> channels;
    std::unordered_map<VoiceId, int> voices;
    std::unordered_map<const AudioClip*, Cached> chunks;
    std::unordered_map<const AudioClip*, Converting> converting;
    std::vector<Waiting> waiting;
    VoiceId next = 1;

    const Cached* cachedFor(const std::shared_ptr<const AudioClip>& clip) {
        auto it = chunks.find(clip.get());
        if (it != chunks.end() && it->second.clip.lock() == clip) return &it->second;
        if (it != chunks.end()) {  // a freed clip's address, reused
            Mix_FreeChunk(it->second.chunk);
            chunks.erase(it);
        }
        return nullptr;
    }

    // Whether a voice of the clip can begin now. A long clip whose samples are ready gets its
    // conversion started aside, and can begin once it is done.
    bool canBegin(const std::shared_ptr<const AudioClip>& clip) {
        if (!clip->ready()) return false;
        if (!deviceTakesStereo16() || clip->frames() <= kConvertAsideFrames || cachedFor(clip)) return true;
        // The entry holds its clip, so no other clip can come to its address meanwhile.
        auto it = converting.find(clip.get());
        if (it == converting.end()) {
            const std::vector<float>* samples = clip->ready();
            const int clipChannels = clip->channels;
            converting.emplace(clip.get(), Converting{clip, std::async(std::launch::async, [samples, clipChannels] {
                                                          return stereoImage(*samples, clipChannels);
                                                      })});
            return false;
        }
        return it->second.pcm.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }

    Mix_Chunk* chunkFor(const std::shared_ptr<const AudioClip>& clip) {
        if (const Cached* known = cachedFor(clip)) return known->chunk;
        const std::vector<float>& samples = *clip->ready();
        if (samples.empty()) return nullptr;  // a render given up: nothing to play
        Cached made{clip, nullptr, {}};
        if (deviceTakesStereo16()) {
            auto aside = converting.find(clip.get());
            if (aside != converting.end()) {
                made.pcm = aside->second.pcm.get();
                converting.erase(aside);
            } else {
                made.pcm = stereoImage(samples, clip->channels);
            }
            made.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(made.pcm.data()),
                                           static_cast<Uint32>(made.pcm.size() * sizeof(Sint16)));
        } else {
            std::vector<std::uint8_t> wav = wavImage(samples, clip->channels);
            made.chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        }
        if (!made.chunk) {
            logError("audio: cannot make a chunk of " + clip->name + ": " + Mix_GetError());
            return nullptr;
        }
        return chunks.insert_or_assign(clip.get(), std::move(made)).first->second.chunk;
    }

    // Plays a voice whose clip has its samples on a free channel; false (after logging why) when it cannot.
    bool begin(VoiceId id, const VoiceStart& s) {
        Mix_Chunk* chunk = chunkFor(s.clip);
        if (!chunk) return false;
        const int ch = freeChannel();
        if (ch < 0) {
            logWarning("audio: every one of " + std::to_string(kMostChannels) + " channels is busy; " +
                       s.clip->name + " on " + s.source + " is dropped");
            return false;
        }
        Mix_Volume(ch, mixVolume(s.gain));
        if (Mix_PlayChannel(ch, chunk, s.loop ? -1 : 0) < 0) {
            logError("audio: cannot play " + s.clip->name + ": " + Mix_GetError());
            return false;
        }
        channels[static_cast<std::size_t>(ch)] = {id, s.clip};
        voices[id] = ch;
        return true;
    }

    Waiting* waitingOf(VoiceId v) {
        auto it = std::find_if(waiting.begin(), waiting.end(), [v](const Waiting& w) { return w.voice == v; });
        return it == waiting.end() ? nullptr : &*it;
    }

    // Starts the waiting voices whose clips arrived, from their start, as they were left.
    void startArrived() {
        std::vector<Waiting> arrived;
        std::erase_if(waiting, [&](Waiting& w) {
            if (!canBegin(w.start.clip)) return false;
            arrived.push_back(std::move(w));
            return true;
        });
        for (Waiting& w : arrived)
            if (begin(w.voice, w.start) && w.paused) Mix_Pause(voices[w.voice]);
    }

    void release(int ch) {
        voices.erase(channels[static_cast<std::size_t>(ch)].voice);
        channels[static_cast<std::size_t>(ch)] = {};
    }

    // A channel nobody plays on, or -1 when all are busy and no more may be added.
    int freeChannel() {
        for (int i = 0; i < static_cast<int>(channels.size()); ++i) {
            if (channels[static_cast<std::size_t>(i)].voice == 0) return i;
            if (!Mix_Playing(i)) {
                release(i);
                return i;
            }
        }
        const int n = static_cast<int>(channels.size());
        if (n >= kMostChannels) return -1;
        channels.resize(static_cast<std::size_t>(Mix_AllocateChannels(std::min(n * 2, kMostChannels))));
        return static_cast<int>(channels.size()) > n ? n : -1;
    }

    int channelOf(VoiceId v) const {
        auto it = voices.find(v);
        return it == voices.end() ? -1 : it->second;
    }
};

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(std::string& error) {
    if (deviceTaken) {
        error = "the sound device is held by another audio backend";
        return nullptr;
    }
    silenceAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        error = SDL_GetError();
        sayNoDevice();
        return nullptr;
    }
    if (Mix_OpenAudio(kAudioRate, AUDIO_S16SYS, 2, 1024) < 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sayNoDevice();
        return nullptr;
    }
    deviceTaken = true;
    auto impl = std::make_unique<Impl>();
    impl->channels.resize(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannels)));
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(std::move(impl)));
}

SdlAudioBackend::SdlAudioBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlAudioBackend::~SdlAudioBackend() {
    Mix_HaltChannel(-1);
    for (auto& [clip, cached] : impl_->chunks) Mix_FreeChunk(cached.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceTaken = false;
}

VoiceId SdlAudioBackend::start(const VoiceStart& s) {
    if (!s.clip || s.clip->frames() == 0) return 0;
    const VoiceId id = impl_->next++;
    if (!impl_->canBegin(s.clip)) {
        impl_->waiting.push_back({id, s, false});
        return id;
    }
    return impl_->begin(id, s) ? id : 0;
}

void SdlAudioBackend::setGain(VoiceId v, float gain) {
    if (Impl::Waiting* w = impl_->waitingOf(v)) w->start.gain = gain;
    else if (int ch = impl_->channelOf(v); ch >= 0) Mix_Volume(ch, mixVolume(gain));
}

void SdlAudioBackend::pause(VoiceId v) {
    if (Impl::Waiting* w = impl_->waitingOf(v)) w->paused = true;
    else if (int ch = impl_->channelOf(v); ch >= 0) Mix_Pause(ch);
}

void SdlAudioBackend::resume(VoiceId v) {
    if (Impl::Waiting* w = impl_->waitingOf(v)) w->paused = false;
    else if (int ch = impl_->channelOf(v); ch >= 0) Mix_Resume(ch);
}

void SdlAudioBackend::stop(VoiceId v) {
    std::erase_if(impl_->waiting, [v](const Impl::Waiting& w) { return w.voice == v; });
    if (int ch = impl_->channelOf(v); ch >= 0) {
        Mix_HaltChannel(ch);
        impl_->release(ch);
    }
}

void SdlAudioBackend::advance(double) {
    for (int i = 0; i < static_cast<int>(impl_->channels.size()); ++i)
        if (impl_->channels[static_cast<std::size_t>(i)].voice != 0 && !Mix_Playing(i)) impl_->release(i);
    std::erase_if(impl_->chunks, [](auto& entry) {
        if (!entry.second.clip.expired()) return false;
        Mix_FreeChunk(entry.second.chunk);
        return true;
    });
    // A conversion whose clip nothing plays or waits for any more is dropped once it is done.
    std::erase_if(impl_->converting, [&](auto& entry) {
        const bool wanted = std::any_of(impl_->waiting.begin(), impl_->waiting.end(),
                                        [&](const Impl::Waiting& w) { return w.start.clip == entry.second.clip; });
        return !wanted && entry.second.pcm.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    impl_->startArrived();
}

bool SdlAudioBackend::finished(VoiceId v) const {
    if (impl_->waitingOf(v)) return false;
    const int ch = impl_->channelOf(v);
    return ch < 0 || !Mix_Playing(ch);
}

int SdlAudioBackend::channels() const { return static_cast<int>(impl_->channels.size()); }

}  // namespace tl
