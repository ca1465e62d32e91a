#include "platform/services/FileAccess.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tl {

namespace {

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

std::string failure(const std::string& what, const std::string& path) {
    return what + " " + quoted(path) + ": " + std::strerror(errno);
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

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

FileAccess::ReadResult refused(std::string why) {
    FileAccess::ReadResult r;
    r.status = FileAccess::ReadStatus::Refused;
    r.error = std::move(why);
    return r;
}

/// Nothing at all at the path: not even a link whose target is gone.
bool nothingAt(const std::string& path) {
    struct stat st{};
    return ::lstat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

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

/// rename that fails with EEXIST instead of replacing what is at to.
int renameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // The file system cannot refuse to replace: look first (the game is the only writer here).
    if (!nothingAt(to)) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

// A new file at the same path gets a new inode (rename) or a new time and size (rewrite).
std::string versionText(const struct stat& st) {
    return std::to_string(st.st_ino) + "-" + std::to_string(st.st_size) + "-" + std::to_string(st.st_mtim.tv_sec) +
           "." + std::to_string(st.st_mtim.tv_nsec);
}

std::string utcStamp() {
    const time_t now = ::time(nullptr);
    struct tm t{};
    char text[32] = "unknown-time";
    if (::gmtime_r(&now, &t)) ::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &t);
    return text;
}

}  // namespace

FileAccess::ReadResult FileAccess::readRegular(const std::string& path, std::size_t maxSize) {
    // Looked at before it is opened: opening a FIFO blocks until a writer comes, and opening a
    // device may do something. Only a regular file is opened, and it is checked again once open.
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno != ENOENT && errno != ENOTDIR) return refused(failure("cannot inspect", path));
        if (nothingAt(path)) return {};
        return refused(quoted(path) + " is a link to nothing");
    }
    if (!S_ISREG(st.st_mode)) return refused(quoted(path) + " is " + kindOf(st.st_mode) + ", not a regular file");
    Fd f{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (f.fd < 0) {
        if (errno == ENOENT) return {};  // gone since
        return refused(failure("cannot open", path));
    }
    struct stat opened{};
    if (::fstat(f.fd, &opened) != 0) return refused(failure("cannot inspect", path));
    if (!S_ISREG(opened.st_mode) || opened.st_ino != st.st_ino || opened.st_dev != st.st_dev)
        return refused(quoted(path) + " was replaced while it was opened");
    const auto size = static_cast<std::size_t>(opened.st_size);
    if (size > maxSize)
        return refused(quoted(path) + " is " + std::to_string(size) + " bytes, more than the " + std::to_string(maxSize) +
                       " it may hold");
    ReadResult r;
    r.bytes.resize(size);
    std::size_t got = 0;
    while (got < size) {
        ssize_t n = ::read(f.fd, r.bytes.data() + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refused(failure("cannot read", path));
        if (n == 0) break;  // it shrank while we read; the caller's checks refuse the short copy
        got += static_cast<std::size_t>(n);
    }
    r.bytes.resize(got);
    r.status = ReadStatus::Read;
    r.version = versionText(opened);
    return r;
}

std::string FileAccess::versionOf(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 ? versionText(st) : std::string();
}

bool FileAccess::replace(const std::string& path, std::span<const std::uint8_t> bytes, bool durable, std::string& error) {
    const std::string pending = pendingPath(path);
    // What a write cut short left there is ours to drop. Made anew and never followed, so a FIFO,
    // a link or a device left at that name is not opened.
    ::unlink(pending.c_str());
    Fd f{::open(pending.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644)};
    if (f.fd < 0) {
        error = failure("cannot create", pending);
        return false;
    }
    // The new bytes must be on the disk before the rename makes them the file.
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
    if (ok && ::rename(pending.c_str(), path.c_str()) != 0) {
        ok = false;
        error = failure("cannot replace", path);
    }
    if (!ok) ::unlink(pending.c_str());
    return ok;
}

bool FileAccess::syncDirectoryOf(const std::string& path, std::string& error) {
    const std::string dir = directoryOf(path);
    Fd df{::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (df.fd < 0 || ::fsync(df.fd) != 0) {
        error = failure("cannot flush the directory", dir);
        return false;
    }
    return true;
}

std::string FileAccess::moveAside(const std::string& path, std::string_view label, std::string& error) {
    const std::string base = path + "." + std::string(label) + "-" + utcStamp();
    for (int n = 1; n <= 1000; ++n) {
        const std::string to = n == 1 ? base : base + "-" + std::to_string(n);
        if (renameNoReplace(path, to) == 0) return to;
        if (errno != EEXIST) {
            error = failure("cannot rename", path) + " (to " + quoted(to) + ")";
            return {};
        }
    }
    error = "cannot rename " + quoted(path) + ": every name from " + quoted(base) + " to \"-1000\" is taken";
    return {};
}

}  // namespace tl
