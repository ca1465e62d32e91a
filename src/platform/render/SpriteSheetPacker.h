#pragma once
// Private to the sprite loader: frames read from text, packed into one texture per file.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/SpriteSheet.h"

namespace tl {

/// One frame as parsed: its name, where it starts, its pivot and its pixels row by row (top first).
struct FrameText {
    std::string name;
    int line = 0;
    Vec2 pivot;
    std::vector<std::vector<std::array<std::uint8_t, 4>>> rows;
    std::size_t width = 0;
};

/// Packs frames onto shelves of one atlas (1 pixel of clear space round each, so filtering
/// never bleeds between frames) and makes a sprite per frame; an error when it would not fit.
SpriteSheetResult packSheet(const std::string& file, const std::vector<FrameText>& frames, float pixelsPerUnit,
                            std::optional<SpriteError>& error);

}  // namespace tl
