#pragma once
// The save file on disk. A write never leaves a torn file: the record goes to a file beside it,
// is flushed to the disk, and then renamed over the old one, so after a crash or a power cut the
// path holds the old record or the new one. A read takes a record only if the whole file checks.
#include <string>

#include "progress/PlayerData.h"

namespace tl {

class SaveFile {
public:
    enum class Status { Loaded, Missing, Unreadable };
    struct ReadResult {
        Status status = Status::Missing;
        PlayerData data;    // set when Loaded
        std::string error;  // why it is Unreadable, naming the path
    };

    explicit SaveFile(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }
    /// Where a write puts the record before the rename.
    std::string pendingPath() const { return path_ + ".tmp"; }

    /// Reads and checks the whole file; never changes the file.
    ReadResult read() const;
    /// Replaces the file with the record; false (error set, the old file untouched) if it cannot.
    /// durable = false skips the fsyncs: only the benchmark uses it, to show what they cost.
    bool write(const PlayerData& d, std::string& error, bool durable = true) const;

private:
    std::string path_;
};

}  // namespace tl
