/*
 * Reads and replaces whole files through POSIX descriptors. A write passes through a fixed order:
 * fill a sibling ".tmp" file, fsync it, close it, rename it over the target, then fsync the
 * folder; a failure up to the rename removes the sibling. Reads and fileVersion build their
 * version text from the same stat fields, so the two can be compared to notice a changed file.
 */
#include "platform/services/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tl {

namespace {

std::string failure(const std::string& what, const std::string& path) {
    return what + " \"" + path + "\": " + std::strerror(errno);
}

struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    // Gives up ownership, so the destructor does not close the descriptor a second time.
    int release() {
        int f = fd;
        fd = -1;
        return f;
    }
};

// A new file at the same path gets a new inode (rename) or a new time and size (rewrite).
std::string versionOf(const struct stat& st) {
    return std::to_string(st.st_ino) + "-" + std::to_string(st.st_size) + "-" + std::to_string(st.st_mtim.tv_sec) +
           "." + std::to_string(st.st_mtim.tv_nsec);
}

bool writeAll(int fd, const std::uint8_t* p, std::size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        // write may take fewer bytes than asked: if 4 of 10 are taken, p moves on by 4 and the
        // loop asks for the remaining 6.
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

std::string directoryOf(const std::string& path) {
    // "saves/a.bin" gives "saves", "/a.bin" gives "/", and a bare "a.bin" gives ".".
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

FileRead readWholeFile(const std::string& path, std::size_t maxBytes) {
    FileRead r;
    Fd f(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (f.fd < 0) {
        // A file that does not exist is no error: the result keeps its default Missing state and
        // an empty error.
        if (errno == ENOENT) return r;
        r.state = FileRead::State::Failed;
        r.error = failure("cannot open", path);
        return r;
    }
    // Failed is the state until the read completes, so the early returns below only fill in error.
    r.state = FileRead::State::Failed;
    struct stat st{};
    if (::fstat(f.fd, &st) != 0) {
        r.error = failure("cannot inspect", path);
        return r;
    }
    if (!S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) > maxBytes) {
        r.error = "\"" + path + "\" is " +
                  (S_ISREG(st.st_mode) ? std::to_string(st.st_size) + " bytes, more than " + std::to_string(maxBytes)
                                       : std::string("not a regular file"));
        return r;
    }
    r.bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < r.bytes.size()) {
        ssize_t n = ::read(f.fd, r.bytes.data() + got, r.bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            r.error = failure("cannot read", path);
            r.bytes.clear();
            return r;
        }
        // The file became shorter after fstat; the resize below drops the unread tail.
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    r.bytes.resize(got);
    r.state = FileRead::State::Found;
    r.version = versionOf(st);
    return r;
}

std::string fileVersion(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 ? versionOf(st) : std::string();
}

bool writeFileAtomically(const std::string& path, const Bytes& bytes, std::string& error) {
    // The sibling shares the target's folder because rename cannot move a file across file
    // systems.
    const std::string pending = path + ".tmp";
    Fd f(::open(pending.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (f.fd < 0) {
        error = failure("cannot create", pending);
        return false;
    }
    // The bytes must be on the disk before the rename makes them the file.
    bool ok = writeAll(f.fd, bytes.data(), bytes.size());
    if (!ok) error = failure("cannot write", pending);
    if (ok && ::fsync(f.fd) != 0) {
        ok = false;
        error = failure("cannot flush", pending);
    }
    // close can report a late write error, so its result is checked. It comes first in the
    // condition, which closes the descriptor even when an earlier step failed.
    if (::close(f.release()) != 0 && ok) {
        ok = false;
        error = failure("cannot close", pending);
    }
    if (ok && ::rename(pending.c_str(), path.c_str()) != 0) {
        ok = false;
        error = failure("cannot replace", path);
    }
    if (!ok) {
        ::unlink(pending.c_str());
        return false;
    }
    // The rename lives in the directory: flush it too, or a power cut may undo it.
    const std::string dir = directoryOf(path);
    Fd df(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (df.fd < 0 || ::fsync(df.fd) != 0) {
        error = failure("written, but cannot flush the folder", dir);
        return false;
    }
    return true;
}

}  // namespace tl
