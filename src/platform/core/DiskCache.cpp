/*
 * Stores byte blobs as files, each a fixed header followed by the payload. keyOf hashes a
 * description into a key, fileOf turns the key into a path, and store and load meet at that path.
 * load accepts a payload only after the file's size, header fields and checksum all agree. The
 * constructor records a folder it cannot use in problem_, which load and store test first. Nothing
 * changes after construction, so the calls share no state but the files themselves.
 */
#include "platform/core/DiskCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace tl {

namespace {

// What a file holds before its bytes.
struct Header {
    std::array<char, 8> magic{};  // "TL" and the kind
    std::uint32_t version = 0;
    std::uint32_t reserved = 0;
    std::uint64_t key = 0;
    std::uint64_t size = 0;
    std::uint64_t checksum = 0;
};
// 8 + 4 + 4 + 8 + 8 + 8 bytes leaves no padding, so the struct can be written and read as raw
// memory. A change of layout makes older files fail the checks in load.
static_assert(sizeof(Header) == 40);

// The kind fills the six bytes after "TL": "pcm" gives T L p c m and three zeros, and a longer
// kind is cut.
std::array<char, 8> magicOf(const std::string& kind) {
    std::array<char, 8> m{'T', 'L'};
    for (std::size_t i = 0; i < kind.size() && i + 2 < m.size(); ++i) m[i + 2] = kind[i];
    return m;
}

constexpr std::uint64_t kFnvBasis = 14695981039346656037ull, kFnvPrime = 1099511628211ull;

std::uint64_t fnv(std::uint64_t h, std::string_view bytes) {
    // Without the cast, a char above 127 would be sign-extended where char is signed and give
    // another key.
    for (char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * kFnvPrime;
    return h;
}

// FNV-1a over whole 32-bit words, then the bytes left: fast enough for minutes of samples, and
// any flipped bit shows.
std::uint64_t checksumOf(std::span<const std::uint8_t> bytes) {
    std::uint64_t h = kFnvBasis;
    std::size_t i = 0;
    for (; i + 4 <= bytes.size(); i += 4) {
        std::uint32_t w;
        // memcpy because the span may start at any address. Ten bytes make two words, and the last
        // two bytes are hashed singly.
        std::memcpy(&w, bytes.data() + i, sizeof w);
        h = (h ^ w) * kFnvPrime;
    }
    for (; i < bytes.size(); ++i) h = (h ^ bytes[i]) * kFnvPrime;
    return h ^ bytes.size();
}

// Owns the descriptor and closes it on every return path; a copy would close it twice.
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
        // Zero means the file ended before n bytes arrived, which counts as failure; a short read
        // just continues the loop.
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

DiskCache::DiskCache(std::string folder, std::string kind, std::uint32_t version)
    : folder_(std::move(folder)), kind_(std::move(kind)), version_(version) {
    if (folder_.empty()) {
        problem_ = "no cache folder";
        // Returning here also keeps back() below from being called on an empty string.
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec || !std::filesystem::is_directory(folder_, ec))
        problem_ = "cache folder \"" + folder_ + "\" cannot be used: " + (ec ? ec.message() : "it is not a folder");
    if (folder_.back() != '/') folder_ += '/';
}

std::uint64_t DiskCache::keyOf(std::string_view description) const {
    const std::string salt = kind_ + " " + std::to_string(version_) + "\n";
    // The second hash continues from the first, as if salt and description were one string, so a
    // new version changes every key.
    return fnv(fnv(kFnvBasis, salt), description);
}

std::string DiskCache::fileOf(std::uint64_t key) const {
    char name[24];
    // Sixteen hex digits, the dot and the terminator take 18 of the 24 bytes.
    std::snprintf(name, sizeof name, "%016llx.", static_cast<unsigned long long>(key));
    return folder_ + name + kind_;
}

DiskCache::Read DiskCache::load(std::uint64_t key, std::optional<std::size_t> size) const {
    Read r;
    if (!problem_.empty()) return r;
    const std::string path = fileOf(key);
    Fd f(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (f.fd < 0) {
        // A file that does not exist is an ordinary miss and leaves problem empty.
        if (errno != ENOENT) r.problem = failure("cannot open", path);
        return r;
    }
    struct stat st{};
    if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        r.problem = "\"" + path + "\" is not a file that can be read";
        return r;
    }
    const auto fileSize = static_cast<std::size_t>(st.st_size);
    // For a size of 100 the file must be exactly 140 bytes. The minimum also keeps the subtraction
    // that sizes the buffer from wrapping round.
    if (fileSize < sizeof(Header) || (size && fileSize != sizeof(Header) + *size)) {
        r.problem = "\"" + path + "\" is " + std::to_string(fileSize) + " bytes" +
                    (size ? ", not the " + std::to_string(sizeof(Header) + *size) + " of its item" : ", too short");
        return r;
    }
    Header h;
    std::vector<std::uint8_t> bytes(fileSize - sizeof(Header));
    if (!readAll(f.fd, &h, sizeof h) || !readAll(f.fd, bytes.data(), bytes.size())) {
        r.problem = failure("cannot read", path);
        return r;
    }
    if (h.magic != magicOf(kind_) || h.version != version_ || h.key != key || h.size != bytes.size())
        r.problem = "\"" + path + "\" is not this version's " + kind_ + " of its item";
    else if (h.checksum != checksumOf(bytes))
        r.problem = "\"" + path + "\" is damaged: its bytes do not match their checksum";
    else
        r.bytes = std::move(bytes);
    return r;
}

bool DiskCache::store(std::uint64_t key, std::span<const std::uint8_t> bytes, std::string& error) const {
    if (!problem_.empty()) {
        error = problem_;
        return false;
    }
    const std::string path = fileOf(key);
    std::string pending = path + ".XXXXXX";  // a name of this writer's own
    // mkstemp replaces the X's in place, so pending then holds the real name. It lies in the same
    // folder as path, which lets rename replace the old file in one step.
    Fd f(::mkstemp(pending.data()));
    if (f.fd < 0) {
        error = failure("cannot create", pending);
        return false;
    }
    Header h;
    h.magic = magicOf(kind_);
    h.version = version_;
    h.key = key;
    h.size = bytes.size();
    h.checksum = checksumOf(bytes);
    bool ok = writeAll(f.fd, &h, sizeof h) && writeAll(f.fd, bytes.data(), bytes.size());
    if (!ok) error = failure("cannot write", pending);
    // On disk before it gets its name, so a crash never leaves a named file half there.
    if (ok && ::fdatasync(f.fd) != 0) {
        ok = false;
        error = failure("cannot flush", pending);
    }
    if (ok && ::rename(pending.c_str(), path.c_str()) != 0) {
        ok = false;
        error = failure("cannot replace", path);
    }
    // After a successful rename the pending name is gone, so only a failed store has something to
    // remove.
    if (!ok) ::unlink(pending.c_str());
    return ok;
}

}  // namespace tl
