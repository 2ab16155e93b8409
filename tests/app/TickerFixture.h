#pragma once

#include <QString>
#include <ctime>
#include <string>
#include <vector>

#include "ticker/StatusBarTicker.h"
#include "ticker/TickerRecord.h"

// Records and a ticker set up as the main window sets it up, around a fixed "now".
namespace ticker_fixture {

inline std::tm Date(int year, int month, int day, int hour = 0) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    return t;
}

inline std::time_t Now() {
    std::tm t = Date(2026, 6, 1, 12);
    return std::mktime(&t);
}

// Active at Now() for display counts 0 .. displayCount - 1.
inline TickerRecord Active(std::string message, int displayCount = 100) {
    TickerRecord r;
    r.start = Date(2026, 1, 1);
    r.end = Date(2026, 12, 31);
    r.displayCount = displayCount;
    r.keyword = "ALL";
    r.message = std::move(message);
    return r;
}

inline TickerRecord NotYet(std::string message) {
    TickerRecord r = Active(std::move(message));
    r.start = Date(2027, 1, 1);
    r.end = Date(2027, 12, 31);
    return r;
}

inline StatusBarTicker MainWindowTicker() {
    StatusBarTicker ticker;
    ticker.Setup(0, StatusBarTicker::kPlaceholderId, "http://127.0.0.1:9/tickertext/ticker.txt",
                 StatusBarTicker::DefaultKeywords(), StatusBarTicker::kTextColour, StatusBarTicker::kBackgroundColour);
    return ticker;
}

// Every character 7 pixels wide, so a 70-pixel strip holds 10.
inline int FixedWidthFit(const QString& text, int width) {
    return std::min(static_cast<int>(text.size()), width / 7);
}

}  // namespace ticker_fixture
