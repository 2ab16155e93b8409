/*
 * Parses the page's window title into a GameTitle. After a fixed prefix, fields separated by ' · '
 * each hold a name, a space and a value. A number must fill its whole value, and the screen field
 * ends parsing, keeping only its first word. The result is empty unless score, rounds, shots,
 * tokens and screen were all seen; last is optional.
 */
#include "GameTitle.h"

#include <charconv>

std::optional<GameTitle> GameTitle::Parse(std::string_view title) {
    constexpr std::string_view kPrefix = "Vexlo · ";
    constexpr std::string_view kSeparator = " · ";
    if (!title.starts_with(kPrefix)) return std::nullopt;
    title.remove_prefix(kPrefix.size());
    GameTitle out;
    // Indices 0 to 3 follow the names listed below, and index 4 is screen. last has no entry here,
    // so it may be missing and then stays 0.
    bool seen[5] = {};
    while (!title.empty()) {
        const std::size_t end = title.find(kSeparator);
        const std::string_view field = title.substr(0, end);
        // When no separator is left, this was the last field, so the remaining text becomes empty.
        title = end == std::string_view::npos ? std::string_view() : title.substr(end + kSeparator.size());
        const std::size_t space = field.find(' ');
        if (space == std::string_view::npos) return std::nullopt;
        const std::string_view name = field.substr(0, space);
        std::string_view value = field.substr(space + 1);
        if (name == "screen") {
            // The browser's own suffix (" - Chromium") follows the last field.
            value = value.substr(0, value.find(' '));
            out.screen = value;
            seen[4] = true;
            break;
        }
        int number = 0;
        const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
        // Rejects an empty or non-numeric value, such as 'x', and any text after the digits, such
        // as '12a'.
        if (ec != std::errc() || ptr != value.data() + value.size()) return std::nullopt;
        const std::string_view names[] = {"score", "rounds", "shots", "tokens"};
        int* slots[] = {&out.score, &out.rounds, &out.shots, &out.tokens};
        bool known = name == "last";
        if (known) out.lastRoundScore = number;
        for (int i = 0; i < 4; ++i)
            if (name == names[i]) {
                *slots[i] = number;
                seen[i] = known = true;
            }
        // Any unknown field name rejects the whole title.
        if (!known) return std::nullopt;
    }
    for (bool s : seen)
        if (!s) return std::nullopt;
    return out;
}
