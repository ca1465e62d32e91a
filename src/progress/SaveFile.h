#pragma once
// The save file on disk, with a backup beside it ("playerInfo.gd.bak"). A write never leaves a torn
// file: the record goes to a file beside it, is flushed to the disk, and is renamed over the old
// one, so after a crash or a power cut the path holds the old record or the new one. Each write
// keeps the save it replaces, when that one checks, as the backup.
//
// A file that does not check (damaged, cut short, of a later version, not a plain file, unreadable
// for its permissions, too large) is never destroyed: the write that would replace it first moves
// it aside as "playerInfo.gd.unreadable-<UTC time>", and logs where it went. If it cannot be moved
// aside, the write is refused and the file stays. A read that finds the save file missing or
// refused takes the backup instead.
#include <string>
#include <vector>

#include "progress/PlayerData.h"

namespace tl {

class SaveFile {
public:
    enum class Status { Loaded, Missing, Unreadable };
    struct ReadResult {
        Status status = Status::Missing;
        PlayerData data;                   // set when Loaded
        bool fromBackup = false;           // Loaded from the backup: the save file is missing or refused
        std::string error;                 // why the save file is refused, naming the path
        std::string backupError;           // why the backup is refused, when it was needed and is there
        std::vector<std::string> repairs;  // values of the loaded record that were brought into range
    };

    explicit SaveFile(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }
    /// Where a write puts the record before the rename.
    std::string pendingPath() const;
    /// The previous good save, kept by each write.
    std::string backupPath() const { return path_ + ".bak"; }

    /// Reads and checks the whole file, or the backup when the file is missing or refused; never
    /// changes a file, never blocks on a FIFO or a device.
    ReadResult read() const;
    /// Replaces the file with the record; false (error set, the old file untouched) if it cannot.
    /// durable = false skips the fsyncs: only the benchmark uses it, to show what they cost.
    bool write(const PlayerData& d, std::string& error, bool durable = true) const;

private:
    std::string path_;
};

}  // namespace tl
