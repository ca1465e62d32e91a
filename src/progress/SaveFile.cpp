#include "progress/SaveFile.h"

#include "platform/core/Log.h"
#include "platform/services/FileAccess.h"
#include "progress/PlayerDataCodec.h"

namespace tl {

namespace {

/// One file as the reader finds it.
struct Copy {
    SaveFile::Status status = SaveFile::Status::Missing;
    std::vector<std::uint8_t> bytes;  // when Loaded: exactly what is on the disk
    PlayerData data;
    std::string error;
};

Copy inspect(const std::string& path, const std::string& what) {
    Copy c;
    FileAccess::ReadResult file = FileAccess::readRegular(path, PlayerDataCodec::kMaxSize);
    if (file.status == FileAccess::ReadStatus::Missing) return c;
    c.status = SaveFile::Status::Unreadable;
    if (file.status == FileAccess::ReadStatus::Refused) {
        c.error = what + " is unreadable: " + file.error;
        return c;
    }
    std::string why;
    auto decoded = PlayerDataCodec::decode(file.bytes, why);
    if (!decoded) {
        c.error = what + " \"" + path + "\" is unreadable: " + why;
        return c;
    }
    c.status = SaveFile::Status::Loaded;
    c.data = std::move(*decoded);
    c.bytes = std::move(file.bytes);
    return c;
}

/// Moves a file that does not check out of the way, so that nothing replaces it; logs where it went.
bool setAside(const std::string& path, const std::string& why, std::string& error) {
    std::string cannot;
    const std::string moved = FileAccess::moveAside(path, "unreadable", cannot);
    if (moved.empty()) {
        error = why + "; it is kept and not replaced, as it cannot be set aside: " + cannot;
        return false;
    }
    logWarning(why + "; set aside as \"" + moved + "\"");
    return true;
}

}  // namespace

std::string SaveFile::pendingPath() const { return FileAccess::pendingPath(path_); }

SaveFile::ReadResult SaveFile::read() const {
    ReadResult r;
    if (path_.empty()) return r;
    Copy file = inspect(path_, "the save file");
    if (file.status != Status::Loaded) {
        r.error = std::move(file.error);
        Copy backup = inspect(backupPath(), "the backup");
        r.backupError = std::move(backup.error);
        if (backup.status == Status::Loaded) {
            r.fromBackup = true;
            file = std::move(backup);
        }
    }
    r.status = file.status;
    if (r.status == Status::Loaded) {
        r.data = std::move(file.data);
        r.repairs = PlayerDataCodec::bringIntoRange(r.data);
    }
    return r;
}

bool SaveFile::write(const PlayerData& d, std::string& error, bool durable) const {
    const std::vector<std::uint8_t> bytes = PlayerDataCodec::encode(d);
    if (bytes.size() > PlayerDataCodec::kMaxSize) {
        error = "the save record for \"" + path_ + "\" is " + std::to_string(bytes.size()) + " bytes, more than a save file may hold";
        return false;
    }
    // What is there now: a good save becomes the backup; anything else is set aside, never replaced.
    const Copy old = inspect(path_, "the save file");
    if (old.status == Status::Unreadable && !setAside(path_, old.error, error)) return false;
    if (old.status == Status::Loaded) {
        const Copy backup = inspect(backupPath(), "the backup");
        if (backup.status == Status::Unreadable && !setAside(backupPath(), backup.error, error)) return false;
    }
    if (!FileAccess::replace(path_, bytes, durable, error)) return false;
    std::string why;
    if (old.status == Status::Loaded && !FileAccess::replace(backupPath(), old.bytes, durable, why))
        logWarning("saved, but the previous save was not kept as the backup: " + why);
    // The renames live in the directory: flush it too, or a power cut may undo them.
    if (durable && !FileAccess::syncDirectoryOf(path_, error)) {
        error = "saved, but " + error;
        return false;
    }
    return true;
}

}  // namespace tl
