#pragma once
// What the engine can make again but would rather not at every start (rendered sounds, navigation
// meshes), kept on disk: one file an item, named after its key (a hash of the item's description
// and the maker's version), holding its bytes and a checksum of them. A file is written beside
// its place under a name of its own, flushed and renamed there, so a reader sees it whole or not
// at all, also with two games writing at once. A file that is damaged, cut short, of another
// kind, version or length reads as missing, with the reason, and the item is made anew. The
// bytes are this machine's own (a file from another reads as damaged). Any thread.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tl {

class DiskCache {
public:
    /// Keeps files of this kind (a short name, also the files' suffix, such as "pcm") in folder,
    /// made if missing, for the maker of this version: another version's files read as missing.
    /// An empty folder, or one that cannot be made (see problem()), keeps nothing: every load
    /// misses and every store fails.
    DiskCache(std::string folder, std::string kind, std::uint32_t version);

    /// The key of an item's description: a hash of its text and of the kind and version.
    std::uint64_t keyOf(std::string_view description) const;

    struct Read {
        /// The bytes when the file was there and whole.
        std::optional<std::vector<std::uint8_t>> bytes;
        /// Why a file that was there could not be used; empty when it was used or missing.
        std::string problem;
    };
    /// The bytes stored under key, if the file is intact (and holds exactly `size` bytes, when given).
    Read load(std::uint64_t key, std::optional<std::size_t> size = std::nullopt) const;
    /// Stores bytes under key; false with error set when it cannot (nothing is left half-written).
    bool store(std::uint64_t key, std::span<const std::uint8_t> bytes, std::string& error) const;

    /// The file for key.
    std::string fileOf(std::uint64_t key) const;
    const std::string& folder() const { return folder_; }
    std::uint32_t version() const { return version_; }
    /// Why the folder cannot be used; empty when it can.
    const std::string& problem() const { return problem_; }

private:
    std::string folder_, kind_;
    std::uint32_t version_;
    std::string problem_;
};

}  // namespace tl
