#include "platform/audio/SoundCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Synth.h"

namespace tl {

namespace {

constexpr std::array<char, 8> kMagic = {'T', 'L', 'S', 'O', 'U', 'N', 'D', '1'};

// What a file holds before its samples. The samples are floats in this machine's order: the
// cache is this machine's own, and a file from another reads as damaged by its checksum.
struct Header {
    std::array<char, 8> magic = kMagic;
    std::uint32_t version = kSynthVersion;
    std::uint32_t channels = 1;
    std::uint64_t key = 0;
    std::uint64_t frames = 0;
    std::uint64_t checksum = 0;
};
static_assert(sizeof(Header) == 40);

constexpr std::uint64_t kFnvBasis = 14695981039346656037ull, kFnvPrime = 1099511628211ull;

std::uint64_t fnv(std::uint64_t h, std::string_view bytes) {
    for (char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * kFnvPrime;
    return h;
}

// FNV-1a over whole 32-bit words: fast enough for minutes of samples, and any flipped bit shows.
std::uint64_t checksumOf(const std::vector<float>& samples) {
    std::uint64_t h = kFnvBasis;
    for (float s : samples) {
        std::uint32_t w;
        std::memcpy(&w, &s, sizeof w);
        h = (h ^ w) * kFnvPrime;
    }
    return h ^ samples.size();
}

struct Fd {
    int fd;
    explicit Fd(int f) : fd(f) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
};

bool readAll(int fd, void* to, std::size_t n) {
    auto* p = static_cast<char*>(to);
    while (n > 0) {
        const ssize_t r = ::read(fd, p, n);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return false;
        p += r;
        n -= static_cast<std::size_t>(r);
    }
    return true;
}

bool writeAll(int fd, const void* from, std::size_t n) {
    const auto* p = static_cast<const char*>(from);
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

std::string failure(const std::string& what, const std::string& path) {
    return what + " \"" + path + "\": " + std::strerror(errno);
}

}  // namespace

SoundCache::SoundCache(std::string folder) : folder_(std::move(folder)) {
    if (folder_.empty()) {
        problem_ = "no cache folder";
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec || !std::filesystem::is_directory(folder_, ec))
        problem_ = "sound cache \"" + folder_ + "\" cannot be used: " + (ec ? ec.message() : "it is not a folder");
    if (folder_.back() != '/') folder_ += '/';
}

std::uint64_t SoundCache::keyOf(std::string_view description) {
    char salt[64];
    std::snprintf(salt, sizeof salt, "synth %u rate %d\n", static_cast<unsigned>(kSynthVersion), kAudioRate);
    return fnv(fnv(kFnvBasis, salt), description);
}

std::string SoundCache::fileOf(std::uint64_t key) const {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.pcm", static_cast<unsigned long long>(key));
    return folder_ + name;
}

SoundCache::Read SoundCache::load(std::uint64_t key, std::size_t frames) const {
    Read r;
    if (!problem_.empty()) return r;
    const std::string path = fileOf(key);
    Fd f(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (f.fd < 0) {
        if (errno != ENOENT) r.problem = failure("cannot open", path);
        return r;
    }
    struct stat st{};
    const std::size_t expected = sizeof(Header) + frames * sizeof(float);
    if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) != expected) {
        r.problem = "\"" + path + "\" is " + std::to_string(st.st_size) + " bytes, not the " +
                    std::to_string(expected) + " of its sound";
        return r;
    }
    Header h;
    std::vector<float> samples(frames);
    if (!readAll(f.fd, &h, sizeof h) || !readAll(f.fd, samples.data(), frames * sizeof(float))) {
        r.problem = failure("cannot read", path);
        return r;
    }
    if (h.magic != kMagic || h.version != kSynthVersion || h.channels != 1 || h.key != key || h.frames != frames)
        r.problem = "\"" + path + "\" is not this synthesizer's rendering of its sound";
    else if (h.checksum != checksumOf(samples))
        r.problem = "\"" + path + "\" is damaged: its samples do not match their checksum";
    else
        r.samples = std::move(samples);
    return r;
}

bool SoundCache::store(std::uint64_t key, const std::vector<float>& samples, std::string& error) const {
    if (!problem_.empty()) {
        error = problem_;
        return false;
    }
    const std::string path = fileOf(key);
    std::string pending = path + ".XXXXXX";  // a name of this writer's own
    Fd f(::mkstemp(pending.data()));
    if (f.fd < 0) {
        error = failure("cannot create", pending);
        return false;
    }
    Header h;
    h.key = key;
    h.frames = samples.size();
    h.checksum = checksumOf(samples);
    bool ok = writeAll(f.fd, &h, sizeof h) && writeAll(f.fd, samples.data(), samples.size() * sizeof(float));
    if (!ok) error = failure("cannot write", pending);
    if (ok && ::rename(pending.c_str(), path.c_str()) != 0) {
        ok = false;
        error = failure("cannot replace", path);
    }
    if (!ok) ::unlink(pending.c_str());
    return ok;
}

}  // namespace tl
