#pragma once
// The byte encoding of the save record, little-endian whatever the machine:
//
//   offset  size  field
//   0       4     tag "TLGD"
//   4       4     u32 format version, 1
//   8       4     i32 totalStars
//   12      4     u32 n, entries of levelStats
//   16      4n    i32 levelStats[n]
//           4     u32 n, entries of minTimer
//           4n    i32 minTimer[n]
//           4     u32 n, entries of secTimer
//           4n    f32 secTimer[n]            (IEEE 754 binary32)
//           4     f32 music
//           4     f32 sfx
//   last    4     u32 CRC-32 (IEEE, as zlib) of every byte before it
//
// A record of n entries takes 36 + 12n bytes. Decoding checks everything before it allocates:
// a count must fit in the bytes that follow, the three counts must agree, the size must be exact.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "progress/PlayerData.h"

namespace tl {

class PlayerDataCodec {
public:
    static constexpr std::uint32_t kVersion = 1;
    /// Bytes of a record with no entries; each entry adds 12.
    static constexpr std::size_t kEmptySize = 36;
    /// Larger than any record the game makes (some 87 000 levels); larger files are refused unread.
    static constexpr std::size_t kMaxSize = std::size_t{1} << 20;

    /// The bytes of a record whose three lists have the same length.
    static std::vector<std::uint8_t> encode(const PlayerData& d);
    /// The record in bytes, or nullopt with why set to what is wrong and at which byte.
    static std::optional<PlayerData> decode(std::span<const std::uint8_t> bytes, std::string& why);
    /// CRC-32 with the IEEE polynomial (the one of zlib, PNG and gzip).
    static std::uint32_t crc32(std::span<const std::uint8_t> bytes);
};

}  // namespace tl
