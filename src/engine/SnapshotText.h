#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The board snapshot text: one "X" or "." per screen marker.
enum SnapshotPos : std::size_t {
    SideButton = 0,
    ArrowButton = 1,
    RoundOver = 3,
    InPlay = 6,
};

inline constexpr std::size_t kSnapshotLength = 8;
inline constexpr std::string_view kEmptySnapshot = "........";

// Positions beyond the text read as "not seen", so a short text can never be read out of range.
inline bool HasMarker(std::string_view text, std::size_t pos) {
    return pos < text.size() && text[pos] == 'X';
}

inline std::string EmptySnapshot() {
    return std::string(kEmptySnapshot);
}
