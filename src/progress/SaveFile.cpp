#include "progress/SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "progress/PlayerDataCodec.h"

namespace tl {

namespace {

std::string failure(const std::string& what, const std::string& path) {
    return what + " \"" + path + "\": " + std::strerror(errno);
}

/// Closes the descriptor when the scope ends, unless it was closed by hand.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    int release() {
        int f = fd;
        fd = -1;
        return f;
    }
};

bool writeAll(int fd, const std::uint8_t* p, std::size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

std::string directoryOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

SaveFile::ReadResult SaveFile::read() const {
    ReadResult r;
    Fd f{::open(path_.c_str(), O_RDONLY | O_CLOEXEC)};
    if (f.fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return r;  // no file: Missing
        r.status = Status::Unreadable;
        r.error = failure("cannot open the save file", path_);
        return r;
    }
    r.status = Status::Unreadable;
    struct stat st{};
    if (::fstat(f.fd, &st) != 0) {
        r.error = failure("cannot inspect the save file", path_);
        return r;
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    if (!S_ISREG(st.st_mode) || size > PlayerDataCodec::kMaxSize) {
        r.error = "the save file \"" + path_ + "\" is " +
                  (S_ISREG(st.st_mode) ? std::to_string(size) + " bytes, more than a save record can take"
                                       : std::string("not a regular file"));
        return r;
    }
    std::vector<std::uint8_t> bytes(size);
    std::size_t got = 0;
    while (got < size) {
        ssize_t n = ::read(f.fd, bytes.data() + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            r.error = failure("cannot read the save file", path_);
            return r;
        }
        if (n == 0) break;  // it shrank while we read; the checks below refuse the short copy
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    std::string why;
    auto decoded = PlayerDataCodec::decode(bytes, why);
    if (!decoded) {
        r.error = "the save file \"" + path_ + "\" is unreadable: " + why;
        return r;
    }
    r.status = Status::Loaded;
    r.data = std::move(*decoded);
    return r;
}

bool SaveFile::write(const PlayerData& d, std::string& error, bool durable) const {
    const std::vector<std::uint8_t> bytes = PlayerDataCodec::encode(d);
    if (bytes.size() > PlayerDataCodec::kMaxSize) {
        error = "the save record for \"" + path_ + "\" is " + std::to_string(bytes.size()) + " bytes, more than a save file may hold";
        return false;
    }
    const std::string pending = pendingPath();
    Fd f{::open(pending.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
    if (f.fd < 0) {
        error = failure("cannot create", pending);
        return false;
    }
    // The new bytes must be on the disk before the rename makes them the save file.
    bool ok = writeAll(f.fd, bytes.data(), bytes.size());
    if (!ok) error = failure("cannot write", pending);
    if (ok && durable && ::fsync(f.fd) != 0) {
        ok = false;
        error = failure("cannot flush", pending);
    }
    if (::close(f.release()) != 0 && ok) {
        ok = false;
        error = failure("cannot close", pending);
    }
    if (ok && ::rename(pending.c_str(), path_.c_str()) != 0) {
        ok = false;
        error = failure("cannot replace", path_);
    }
    if (!ok) {
        ::unlink(pending.c_str());
        return false;
    }
    // The rename itself lives in the directory: flush it too, or a power cut may undo it.
    if (durable) {
        const std::string dir = directoryOf(path_);
        Fd df{::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
        if (df.fd < 0 || ::fsync(df.fd) != 0) {
            error = failure("saved, but cannot flush the directory", dir);
            return false;
        }
    }
    return true;
}

}  // namespace tl
