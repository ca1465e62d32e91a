#pragma once
// The direction in which a filled image or a slider grows, as data names it.
#include <optional>
#include <string_view>

namespace tl::ui {

enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// For error messages: the names parseDirection accepts.
inline constexpr const char* kDirectionNames = "LeftToRight, RightToLeft, BottomToTop or TopToBottom";

inline std::optional<Direction> parseDirection(std::string_view name) {
    if (name == "LeftToRight") return Direction::LeftToRight;
    if (name == "RightToLeft") return Direction::RightToLeft;
    if (name == "BottomToTop") return Direction::BottomToTop;
    if (name == "TopToBottom") return Direction::TopToBottom;
    return std::nullopt;
}

inline bool isVertical(Direction d) { return d == Direction::BottomToTop || d == Direction::TopToBottom; }
/// Grows from the right or from the top.
inline bool isReversed(Direction d) { return d == Direction::RightToLeft || d == Direction::TopToBottom; }

}  // namespace tl::ui
