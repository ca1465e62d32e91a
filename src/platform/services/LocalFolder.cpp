#include "platform/services/LocalFolder.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/services/FileAccess.h"

namespace tl {

namespace {

Outcome diskFailure(std::string why) { return Outcome::failed(RequestStatus::InternalError, why); }

// A sync tool may copy the folder at any moment, and a power cut may come: the file and its
// rename both reach the disk before the write counts as done.
bool writeDurably(const std::string& path, const Bytes& bytes, std::string& error) {
    return FileAccess::replace(path, bytes, true, error) && FileAccess::syncDirectoryOf(path, error);
}

}  // namespace

LocalFolder::LocalFolder(std::string path) : path_(std::move(path)) {
    if (path_.empty() || path_.back() != '/') path_ += '/';
}

Outcome LocalFolder::prepare() {
    std::error_code ec;
    std::filesystem::create_directories(path_, ec);
    if (!std::filesystem::is_directory(path_)) {
        return diskFailure("the saved-games folder " + path_ +
                           " cannot be used: " + (ec ? ec.message() : std::string("it is not a folder")));
    }
    // Usable means writable: try the very write a commit makes.
    const std::string probe = path_ + ".tomblight-probe";
    std::string error;
    if (!writeDurably(probe, Bytes{'o', 'k'}, error))
        return diskFailure("the saved-games folder " + path_ + " cannot be written: " + error);
    ::unlink(probe.c_str());
    return {};
}

FolderFile LocalFolder::get(const std::string& file) {
    FolderFile out;
    FileAccess::ReadResult r = FileAccess::readRegular(path_ + file, kMaxSavedGameBytes);
    if (r.status == FileAccess::ReadStatus::Refused) {
        out.outcome = diskFailure(r.error);
        return out;
    }
    out.found = r.status == FileAccess::ReadStatus::Read;
    out.bytes = std::move(r.bytes);
    out.revision = std::move(r.version);
    return out;
}

FolderWrite LocalFolder::put(const std::string& file, const Bytes& bytes, const std::optional<std::string>& expected) {
    FolderWrite out;
    const std::string path = path_ + file;
    // A sync tool may have replaced the file since it was read: that is the same conflict a server reports.
    if (expected && FileAccess::versionOf(path) != *expected) {
        out.outcome = Outcome::failed(RequestStatus::Conflict, path + " changed since it was read");
        return out;
    }
    std::string error;
    if (!writeDurably(path, bytes, error)) {
        out.outcome = diskFailure(error);
        return out;
    }
    out.revision = FileAccess::versionOf(path);
    return out;
}

}  // namespace tl
