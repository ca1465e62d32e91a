#pragma once
// Sound descriptions rendered off the main thread. load() reads and checks a description where
// it is called (errors come back at once, as from loadSound) and returns its clip with name and
// length; worker threads then take the clip's samples from the SoundCache, or render and store
// them there. Clips are handed to the workers in the order they were loaded.
//
// Nothing waits for a clip: the audio system and the headless recorder keep time by its length
// alone, so a headless run is the same whether or not its sounds are rendered yet, and the
// device plays a voice once its clip's samples arrive (SdlAudioBackend). waitIdle() is there
// for whoever wants every sample at hand (tests, benchmarks).
//
// Main thread only, except what the workers do inside. Destroying the renderer drops the work
// not begun and stops the renders running; their clips read as silence.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/audio/SoundLoader.h"
#include "platform/audio/SoundScript.h"
#include "platform/audio/Synth.h"

namespace tl {

class PendingSamples;
class SoundCache;

class SoundRenderer {
public:
    /// workers 0: one fewer than the machine's cores, at least 1 and at most 4.
    explicit SoundRenderer(unsigned workers = 0);
    ~SoundRenderer();
    SoundRenderer(const SoundRenderer&) = delete;
    SoundRenderer& operator=(const SoundRenderer&) = delete;

    /// Where rendered sounds are kept from now on, for the synthesizer of this version; "" keeps
    /// none. Clips already queued keep theirs.
    void setCacheFolder(const std::string& folder, std::uint32_t version = kSynthVersion);
    /// Reads and checks the description at path; its samples follow in the background.
    SoundLoad load(const std::string& path);
    /// The same for a description held in memory; name stands for the file.
    SoundLoad parse(std::string_view text, const std::string& name);
    /// Blocks until every clip handed out so far has its samples.
    void waitIdle();

    struct Counts {
        int rendered = 0;  // clips the synthesizer rendered
        int cached = 0;    // clips read from the cache
        int pending = 0;   // clips still waiting for their samples
    };
    /// What the workers did so far.
    Counts counts() const;
    /// Logs, on the calling thread, what went wrong in the workers since the last call (a cache
    /// that cannot be written, a damaged cache file); load() calls it too.
    void reportProblems();

private:
    struct Job {
        SoundDesc sound;
        std::uint64_t key = 0;
        std::shared_ptr<const SoundCache> cache;
        std::shared_ptr<PendingSamples> out;
    };
    void work(std::stop_token stop);
    void finish(Job& job, std::stop_token stop);

    mutable std::mutex mutex_;
    std::condition_variable_any queued_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    int busy_ = 0;
    Counts counts_;
    std::vector<std::string> problems_;
    std::shared_ptr<const SoundCache> cache_;
    std::vector<std::jthread> workers_;  // last: they stop and join first
};

}  // namespace tl
