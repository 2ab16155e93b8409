#pragma once

#include <cstdint>
#include <ctime>
#include <string>

// One five-line entry of the news file.
struct TickerRecord {
    std::tm start{};  // shown from this local time on
    std::tm end{};    // up to and including this one
    std::int32_t displayCount = 0;
    std::string keyword;
    std::string message;
};
