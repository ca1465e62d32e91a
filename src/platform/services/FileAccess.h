#pragma once
// Small whole-file operations on the game's own files (the save file, the saved-games folder and
// its cache): read a file that must be a plain one, replace a file without ever leaving a torn one,
// and move a file out of the way without replacing anything. Errors name the path and what went
// wrong. Any thread: the calls share no state.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tl {

class FileAccess {
public:
    enum class ReadStatus { Read, Missing, Refused };
    struct ReadResult {
        ReadStatus status = ReadStatus::Missing;
        std::vector<std::uint8_t> bytes;  // set when Read
        std::string version;              // set when Read: as versionOf gives it for the file read
        std::string error;                // why it is Refused, naming the path
    };

    /// The bytes of a regular file of at most maxSize bytes (a link to one is followed). Anything
    /// else there (a FIFO, a device, a directory) is refused without being opened, so it can neither
    /// block nor be disturbed. Missing: nothing at the path.
    static ReadResult readRegular(const std::string& path, std::size_t maxSize);
    /// A text that changes whenever the file at path is replaced or rewritten; empty when there is
    /// nothing there. Lets a writer see that someone else changed the file since it was read.
    static std::string versionOf(const std::string& path);

    /// Where replace puts the bytes before the rename.
    static std::string pendingPath(const std::string& path) { return path + ".tmp"; }
    /// Replaces path with bytes: they go to pendingPath, are flushed to the disk (unless !durable)
    /// and renamed over path, so path holds the old bytes or the new ones, never a mix. The rename
    /// is made durable by syncDirectoryOf. False (error set, path untouched) if it cannot.
    static bool replace(const std::string& path, std::span<const std::uint8_t> bytes, bool durable, std::string& error);
    /// Flushes the directory that holds path, so that the renames made in it survive a power cut.
    static bool syncDirectoryOf(const std::string& path, std::string& error);

    /// Renames path (whatever it is; a link is moved, not its target) to path + "." + label + "-"
    /// + the UTC time as 20240607T153012Z, adding "-2", "-3", ... while that name is taken: an
    /// earlier file is never replaced. The new path, or empty with error set.
    static std::string moveAside(const std::string& path, std::string_view label, std::string& error);
};

}  // namespace tl
