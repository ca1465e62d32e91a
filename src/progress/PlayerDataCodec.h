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
//
// The values a record may hold. A record whose checksum holds was written with its values as they
// are, and the rest of it is worth keeping: a value out of range is brought into range (and
// reported by the reader), never a reason to refuse the record.
//
//   field          range                     out of range
//   levelStats[i]  0..3                      the nearest end: below 0 is 0, above 3 is 3
//   minTimer[i]    0..10079 (under a week)   the level's time is cleared (0 and 0: no time)
//   secTimer[i]    0 <= s < 60               the level's time is cleared; so is not-a-number
//   totalStars     0..3n                     the sum of levelStats (after the line above);
//                                            within range it is kept, as the development fill
//                                            writes 30 whatever the number of levels
//   music, sfx     0..1                      the nearest end; not-a-number is 1, full volume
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
    static constexpr int kMaxStars = 3;
    /// The longest best time taken, in whole minutes: just under a week, longer than any run.
    static constexpr int kMaxMinutes = 7 * 24 * 60 - 1;

    /// The bytes of a record whose three lists have the same length.
    static std::vector<std::uint8_t> encode(const PlayerData& d);
    /// The record in bytes, or nullopt with why set to what is wrong and at which byte.
    static std::optional<PlayerData> decode(std::span<const std::uint8_t> bytes, std::string& why);
    /// Brings the values of a decoded record into the ranges above; one line per change, saying
    /// which value it was and what it became. Empty when every value is in range.
    static std::vector<std::string> bringIntoRange(PlayerData& d);
    /// CRC-32 with the IEEE polynomial (the one of zlib, PNG and gzip).
    static std::uint32_t crc32(std::span<const std::uint8_t> bytes);
};

}  // namespace tl
