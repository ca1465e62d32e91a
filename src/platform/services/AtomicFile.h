#pragma once
// Whole-file reads and writes for small files the game must never find torn. A write goes to a
// file beside the target, is flushed to the disk, renamed over the target, and the rename is
// flushed too: after a crash the path holds the old bytes or the new ones. Any thread.
#include <cstddef>
#include <string>

#include "platform/services/GamesTypes.h"

namespace tl {

struct FileRead {
    enum class State { Found, Missing, Failed };
    State state = State::Missing;
    Bytes bytes;
    std::string version;  // changes whenever the file is replaced or rewritten
    std::string error;    // set when Failed, naming the path
};

/// Reads the whole file at path if it holds at most maxBytes; larger files fail.
FileRead readWholeFile(const std::string& path, std::size_t maxBytes);
/// The version readWholeFile would report, without reading; empty when there is no file.
std::string fileVersion(const std::string& path);
/// Replaces the file at path with bytes; false with error set (the old file untouched) if it cannot.
bool writeFileAtomically(const std::string& path, const Bytes& bytes, std::string& error);

}  // namespace tl
