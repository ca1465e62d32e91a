// Audio costs beside the bare work: rendering a minute of music against a plain sine fill, a
// frame of 64 cross-fading sources against bare SDL_mixer calls, and a clip's first play (its
// chunk is made then) against SDL_mixer loading the same WAV image. SDL runs its dummy driver.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/audio/SoundLoader.h"
#include "platform/core/World.h"
#include "Stats.h"

namespace tl::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Signed nanoseconds from a to b, so the earlier reading goes first.
double nanos(Clock::time_point a, Clock::time_point b) {
    return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(b - a).count());
}

// A minute of chase music: four voices, 120 beats at 120 per minute.
const char* const kMinute = R"(tempo 120
voice lead
  wave square 0.25
  envelope 0.01 0.1 0.6 0.1
  step 0.5
  notes C5 D#5 G5 D#5 C5 D#5 G5 A#5 x15
voice bass
  wave saw
  lowpass 500
  notes C2 C2 G1 A#1 x30
voice pad
  wave triangle
  envelope 0.2 0.3 0.5 0.5
  notes C4+D#4+G4:4 x30
voice hats
  wave noise
  envelope 0 0.03 0 0.01
  highpass 6000
  step 0.5
  notes 20000hz x240
)";

// The engine's span covers parsing the text as well as rendering it. The raw fill that follows
// takes its length from the rendered clip, so both produce the same number of frames.
void SynthMinute(benchmark::State& state) {
    for (auto _ : state) {
        const auto t0 = Clock::now();
        SoundLoad load = parseSound(kMinute, "minute.sound");
        const auto t1 = Clock::now();
        if (!load) state.SkipWithError(load.error.c_str());
        const std::size_t frames = load.clip->frames();
        std::vector<float> raw(frames, 0.0f);
        for (int voice = 0; voice < 4; ++voice) {  // the bare work: four oscillators, summed
            double phase = 0;
            // Cycles per sample; the four voices run at 440, 880, 1320 and 1760 Hz.
            const double step = 440.0 * (voice + 1) / kAudioRate;
            for (float& s : raw) {
                s += static_cast<float>(std::sin(6.283185307179586 * phase));
                phase += step;
                // Keeps the phase within one cycle, so the argument to sin stays small and loses
                // no precision over a minute of samples.
                phase -= std::floor(phase);
            }
        }
        benchmark::DoNotOptimize(raw.data());
        const auto t2 = Clock::now();
        const double engine = nanos(t0, t1), bare = nanos(t1, t2);
        state.SetIterationTime(engine * 1e-9);
        // Counters are assigned rather than summed, so the figures shown come from the last
        // iteration, while the reported time covers all of them.
        state.counters["engine_ms"] = engine * 1e-6;
        state.counters["raw_ms"] = bare * 1e-6;
        state.counters["ratio"] = engine / bare;
        state.counters["engine_ns_per_sample"] = engine / static_cast<double>(frames);
    }
}

// The sample count is seconds times kAudioRate, rounded down.
std::shared_ptr<const AudioClip> silence(double seconds) {
    auto c = std::make_shared<AudioClip>();
    c->name = "silence";
    c->samples.assign(static_cast<std::size_t>(seconds * kAudioRate), 0.0f);
    return c;
}

// One iteration runs 600 frames and reports the median frame, not their total.
void CrossFadeFrame(benchmark::State& state) {
    constexpr int kSources = 64, kFrames = 600;
    for (auto _ : state) {
        World world(WorldOptions{1, false});
        // A recorder is taken to mean that no SDL device is in use, in which case the Mix_ calls
        // below would have no matching channels to work on.
        if (world.system<AudioSystem>().recorder()) state.SkipWithError("no SDL audio device");
        auto clip = silence(30);
        std::vector<AudioSource*> sources;
        for (int i = 0; i < kSources; ++i) {
            AudioSource& s = world.createObject("s" + std::to_string(i)).addComponent<AudioSource>();
            s.setClip(clip);
            // The 600 frames step 10 seconds of a 30-second clip; looping makes sure no source
            // runs out even if the device plays faster than that.
            s.setLoop(true);
            s.play();
            sources.push_back(&s);
        }
        std::vector<double> engineNs, rawNs;
        for (int f = 0; f < kFrames; ++f) {
            // Swings between 0.1 and 0.9 around 0.5, so the sources are handed a changing volume
            // from frame to frame.
            const float v = 0.5f + 0.4f * std::sin(static_cast<float>(f) * 0.05f);
            const auto t0 = Clock::now();
            for (AudioSource* s : sources) s->setVolume(v);
            world.step(1.0f / 60);
            const auto t1 = Clock::now();
            int playing = 0;  // the bare work: set each channel's volume, see which still play
            for (int ch = 0; ch < kSources; ++ch) {
                // SDL_mixer takes whole steps up to MIX_MAX_VOLUME, which is 128, so 0.5 becomes
                // 64 and fractions are cut off.
                Mix_Volume(ch, static_cast<int>(v * MIX_MAX_VOLUME));
                playing += Mix_Playing(ch);
            }
            benchmark::DoNotOptimize(playing);
            const auto t2 = Clock::now();
            engineNs.push_back(nanos(t0, t1));
            rawNs.push_back(nanos(t1, t2));
        }
        // With 600 samples the median is the one at index 300 once sorted, so a few frames
        // interrupted by the system don't shift it.
        const double engine = median(engineNs), bare = median(rawNs);
        state.SetIterationTime(engine * 1e-9);
        state.counters["engine_median_ns"] = engine;
        state.counters["raw_median_ns"] = bare;
        state.counters["ratio"] = engine / bare;
    }
}

// Works on the backend directly, without a World, so the engine's span holds a single start call
// and nothing of the frame loop.
void FirstPlayMinute(benchmark::State& state) {
    std::string error;
    auto backend = SdlAudioBackend::open(error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<Sint16> pcm(static_cast<std::size_t>(60 * kAudioRate), 0);
    for (auto _ : state) {
        // A new clip each time, made before the clock is read: a clip that had already played
        // would have its chunk, and start would have less to do.
        auto clip = silence(60);
        const auto t0 = Clock::now();
        const VoiceId v = backend->start({clip, false, false, 1, "bench"});
        const auto t1 = Clock::now();
        // The bare work: SDL_mixer takes the same 16-bit samples and plays them.
        {
            SDL_AudioCVT cvt;
            SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, kAudioRate, AUDIO_S16SYS, 2, kAudioRate);
            // SDL converts in place, so the buffer needs room for the input times len_mult. Going
            // from mono to stereo turns each 2-byte sample into 4 bytes; len_cvt then holds the
            // length actually produced.
            std::vector<Uint8> buf(pcm.size() * sizeof(Sint16) * static_cast<std::size_t>(cvt.len_mult));
            std::copy_n(reinterpret_cast<Uint8*>(pcm.data()), pcm.size() * sizeof(Sint16), buf.data());
            cvt.buf = buf.data();
            cvt.len = static_cast<int>(pcm.size() * sizeof(Sint16));
            SDL_ConvertAudio(&cvt);
            // The chunk only points at buf and doesn't copy it, so buf must stay alive until the
            // channel is halted and the chunk freed. Mix_FreeChunk leaves buf alone; the vector
            // releases it at the end of this block, still inside the bare span.
            Mix_Chunk* converted = Mix_QuickLoad_RAW(buf.data(), static_cast<Uint32>(cvt.len_cvt));
            const int ch = Mix_PlayChannel(-1, converted, 0);
            // Mix_PlayChannel gives -1 when no channel is free. Halting channel -1 would stop
            // every channel, hence the check.
            if (ch >= 0) Mix_HaltChannel(ch);
            Mix_FreeChunk(converted);
        }
        const auto t2 = Clock::now();
        // Cleanup comes after the last clock reading and in this order, so that neither the voice
        // nor this function still holds the clip when advance runs.
        backend->stop(v);
        clip.reset();
        backend->advance(0);  // frees the chunk of the gone clip
        const double engine = nanos(t0, t1), bare = nanos(t1, t2);
        state.SetIterationTime(engine * 1e-9);
        state.counters["engine_ms"] = engine * 1e-6;
        state.counters["raw_ms"] = bare * 1e-6;
        state.counters["ratio"] = engine / bare;
    }
}

BENCHMARK(SynthMinute)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
// A fixed count matters here: the reported time is one frame's median, so the library would
// otherwise repeat the whole 600-frame run many times to reach its minimum time.
BENCHMARK(CrossFadeFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1);
BENCHMARK(FirstPlayMinute)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace tl::bench

// Written out instead of using BENCHMARK_MAIN, because the driver has to be chosen before a
// benchmark opens SDL audio.
int main(int argc, char** argv) {
    // The last argument, 0, keeps a driver that is already set in the environment, so a real
    // device can be measured by setting the variable.
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // measure without a sound card, and stay quiet
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
