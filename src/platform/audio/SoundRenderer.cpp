/*
 * Turns sound descriptions into clips whose samples arrive later. parse() checks the text on the
 * caller's thread, queues a job that shares a PendingSamples with the returned clip, and wakes one
 * worker; work() takes jobs from the front and finish() fulfils them from the cache or by
 * rendering. One mutex guards the queue, the busy count, the counts, the problems and the current
 * cache, and is released while a job is being done.
 */
#include "platform/audio/SoundRenderer.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <exception>

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundCache.h"
#include "platform/audio/Synth.h"
#include "platform/core/Log.h"

namespace tl {

namespace {
constexpr int kWorkerNice = 10;
}  // namespace

SoundRenderer::SoundRenderer(unsigned workers) {
    // hardware_concurrency() may return 0 for unknown, which the clamp turns into one worker; 8
    // cores give 5 - 1 = 4.
    if (workers == 0) workers = std::clamp(std::thread::hardware_concurrency(), 2u, 5u) - 1;
    for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this](std::stop_token stop) { work(stop); });
}

SoundRenderer::~SoundRenderer() {
    // Every worker is asked to stop before the first join, so they wind down side by side. After
    // the joins no other thread uses jobs_, and the last loop needs no lock.
    for (std::jthread& w : workers_) w.request_stop();
    for (std::jthread& w : workers_) w.join();
    for (Job& job : jobs_) job.out->fulfil({});
}

void SoundRenderer::setCacheFolder(const std::string& folder, std::uint32_t version) {
    auto cache = folder.empty() ? nullptr : std::make_shared<const SoundCache>(folder, version);
    if (cache && !cache->problem().empty()) {
        logWarning(cache->problem() + "; sounds are rendered at every start");
        cache = nullptr;
    }
    std::lock_guard lock(mutex_);
    cache_ = std::move(cache);
}

SoundLoad SoundRenderer::load(const std::string& path) {
    std::string text;
    if (std::string error = readSoundFile(path, text); !error.empty()) return {nullptr, std::move(error)};
    return parse(text, path);
}

SoundLoad SoundRenderer::parse(std::string_view text, const std::string& name) {
    reportProblems();
    SoundParse parsed = parseSoundScript(text, name);
    if (!parsed.error.empty()) return {nullptr, std::move(parsed.error)};
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->pending = std::make_shared<PendingSamples>(soundFrames(parsed.sound));
    {
        std::lock_guard lock(mutex_);
        // The key is made here because text is only a view that may be gone when the job runs. The
        // job takes its own hold on the cache, so a later setCacheFolder() cannot pull it away.
        jobs_.push_back({std::move(parsed.sound), cache_ ? cache_->keyOf(text) : 0, cache_, clip->pending});
    }
    queued_.notify_one();
    return {std::move(clip), {}};
}

void SoundRenderer::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && busy_ == 0; });
}

SoundRenderer::Counts SoundRenderer::counts() const {
    std::lock_guard lock(mutex_);
    Counts c = counts_;
    c.pending = static_cast<int>(jobs_.size()) + busy_;
    return c;
}

void SoundRenderer::reportProblems() {
    std::vector<std::string> problems;
    {
        std::lock_guard lock(mutex_);
        problems.swap(problems_);
    }
    // Logged from a local list, so the workers are not held up on the mutex meanwhile.
    for (const std::string& p : problems) logWarning(p);
}

void SoundRenderer::work(std::stop_token stop) {
#ifdef __linux__
    // Behind the game's own threads (and the driver's) when the cores are short: a sound may come
    // a little later, a frame must not.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kWorkerNice);
#endif
    std::unique_lock lock(mutex_);
    while (queued_.wait(lock, stop, [this] { return !jobs_.empty(); })) {
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Counted before the lock is released: a job off the queue but not yet done would
        // otherwise let waitIdle() return too early.
        ++busy_;
        lock.unlock();
        finish(job, stop);
        lock.lock();
        --busy_;
        if (jobs_.empty() && busy_ == 0) idle_.notify_all();
    }
}

// From the cache if it holds the sound whole, else rendered and stored for the next start. The
// samples go out before the store, which only the next start needs.
void SoundRenderer::finish(Job& job, std::stop_token stop) {
    std::string problem;
    bool cached = false;
    try {
        const std::size_t frames = job.out->frames();
        SoundCache::Read read = job.cache ? job.cache->load(job.key, frames) : SoundCache::Read{};
        if (!read.problem.empty()) problem = "sound cache: " + read.problem + "; rendered anew";
        if ((cached = read.samples.has_value())) {
            job.out->fulfil(std::move(*read.samples));
        } else {
            std::vector<float> samples = renderSamples(job.sound, stop);
            if (samples.size() != frames) {  // stopped half-way: nothing worth keeping
                job.out->fulfil({});
                return;
            }
            job.out->fulfil(std::move(samples));
            std::string error;
            // The samples were moved into job.out, so the store reads them back from there.
            if (job.cache && !job.cache->store(job.key, job.out->wait(), error)) problem = "sound cache: " + error;
        }
    } catch (const std::exception& e) {
        // An exception leaving a thread's function would end the program, so it becomes a problem
        // to report.
        problem = std::string("sound rendering failed: ") + e.what();
        job.out->fulfil({});
    }
    std::lock_guard lock(mutex_);
    ++(cached ? counts_.cached : counts_.rendered);
    if (!problem.empty()) problems_.push_back(std::move(problem));
}

}  // namespace tl
