#pragma once
// The cloud text: the progress as the saved game "SaveGame" holds it, ASCII fields each followed
// by "|". For a record of N levels there are 3 + 3N fields:
//
//   totalStars | music | sfx | levelStats[0..N-1] | minTimer[0..N-1] | secTimer[0..N-1] |
//
// Integers (totalStars, levelStats, minTimer) in plain decimal digits, "-" only when negative;
// decimal numbers (music, sfx, secTimer) in plain decimal notation, an integral value without a
// fraction (1, not 1.0). Example, two levels: 4|1|1|3|1|1|2|25|3|
//
// The text names no level count: the reader takes it from the number of fields, so a text written
// by a game with another number of levels is read as that game wrote it.
#include <optional>
#include <string>
#include <string_view>

#include "progress/PlayerData.h"

namespace tl {

class CloudText {
public:
    /// The text of a record whose three lists have the same length.
    static std::string write(const PlayerData& d);
    /// The whole record in text, with as many entries as its fields give; nullopt with why set
    /// (which field, and what is wrong with it) when it is not a cloud text. Values are as
    /// written: PlayerDataCodec::bringIntoRange checks them.
    static std::optional<PlayerData> read(std::string_view text, std::string& why);
};

}  // namespace tl
