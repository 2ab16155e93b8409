/*
 * Turns the news file's text into records of five lines each and later joins the messages that
 * apply at a given time. ParseTickerFile walks the non-blank lines in a cycle of five and passes
 * the first two to ParseTickerDateTime, which reads month/day/year and hour:minute through the
 * saturating ReadNumber. BuildTickerText filters the records by keyword, by a shown counter and by
 * their time window, which it gets by converting each stored broken-down time with mktime.
 */
#include "ticker/TickerFile.h"

#include <algorithm>
#include <climits>

namespace {

// The six characters the C locale counts as white space, tested directly rather than through a
// locale.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Like "%d": white space, a sign and at least one digit. Saturates at limit so that the later
// arithmetic on the value (month - 1, year - 1900, hour + 12) cannot overflow.
bool ReadNumber(std::string_view s, std::size_t& pos, long long limit, long long& out) {
    std::size_t i = pos;
    while (i < s.size() && IsSpace(s[i])) ++i;
    bool negative = false;
    // Only one sign is taken: for "+-5" the sign is consumed and the digit test below then fails
    // on '-'.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    // On failure pos is left where it was, so a caller's check of the next character still looks
    // at the old place.
    if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
    long long n = 0;
    // n never exceeds limit before the multiply, so n * 10 + 9 stays far inside long long. With
    // limit 100000000, "999999999999" ends as exactly 100000000.
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) n = std::min(n * 10 + (s[i] - '0'), limit);
    out = negative ? -n : n;
    pos = i;
    return true;
}

// Date and time fields stay far from INT_MAX; no calendar needs more.
constexpr long long kFieldLimit = 100000000;

}  // namespace

// A number the line does not supply (a date without its year, a line without a time) counts as 0;
// the time conversion then carries it like any other out-of-range field.
bool ParseTickerDateTime(std::string_view line, std::tm& out) {
    // Only the separator decides the result: every number below may fail to read and the call
    // still returns true with zeros, as in "M/D/Y-h:m" when there is no space.
    std::size_t sep = line.find(' ');
    if (sep == std::string_view::npos) sep = line.find('-');
    if (sep == std::string_view::npos) return false;

    long long month = 0, day = 0, year = 0, hour = 0, minute = 0;
    std::size_t pos = 0;
    // Day and year are read only when their slashes are present; with a single slash the year
    // stays 0 and tm_year becomes -1900.
    if (ReadNumber(line, pos, kFieldLimit, month) && pos < line.size() && line[pos] == '/' &&
        ReadNumber(line, ++pos, kFieldLimit, day) && pos < line.size() && line[pos] == '/') {
        ReadNumber(line, ++pos, kFieldLimit, year);
    }

    // The time starts after the run of spaces and dashes at the separator, so " - " between date
    // and time is skipped as a whole.
    std::size_t timeStart = sep;
    while (timeStart < line.size() && (line[timeStart] == ' ' || line[timeStart] == '-')) ++timeStart;
    pos = timeStart;
    if (ReadNumber(line, pos, kFieldLimit, hour) && pos < line.size() && line[pos] == ':') {
        ReadNumber(line, ++pos, kFieldLimit, minute);
    }
    // Any 'M' from the time on that follows a 'P' counts: "3:05 PM" gives hour 3 + 12 = 15.
    // Nothing else is read for AM or PM.
    std::size_t m = line.find('M', timeStart);
    if (m != std::string_view::npos && m > 0 && line[m - 1] == 'P') hour += 12;

    // Weekday and day of year stay zero; mktime works them out and ignores them on input.
    out = std::tm{};
    out.tm_sec = 0;
    out.tm_min = static_cast<int>(minute);
    out.tm_hour = static_cast<int>(hour);
    out.tm_mday = static_cast<int>(day);
    out.tm_mon = static_cast<int>(month - 1);
    out.tm_year = static_cast<int>(year - 1900);
    out.tm_isdst = 0;
    return true;
}

bool ParseTickerFile(std::string_view text, std::vector<TickerRecord>& records) {
    records.clear();
    // Anything after a NUL byte is dropped; with no NUL, find gives npos and the whole text is
    // kept.
    text = text.substr(0, text.find('\0'));
    TickerRecord record;
    int lineNumber = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Runs of "\r" and "\n" are skipped together, so blank lines and CRLF endings never count
        // as record lines.
        pos = text.find_first_not_of("\r\n", pos);
        if (pos == std::string_view::npos) break;
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end;

        // lineNumber cycles 1 to 5; only the fifth line stores a record, so a trailing record with
        // fewer lines is dropped.
        switch (++lineNumber) {
            case 1:
                if (!ParseTickerDateTime(line, record.start)) return false;
                break;
            case 2:
                if (!ParseTickerDateTime(line, record.end)) return false;
                break;
            case 3: {
                long long count = 0;
                std::size_t at = 0;
                // The limit is one past INT32_MAX, so an overflowing count saturates at 2147483648
                // and the clamp brings it to INT32_MAX; a negative one saturates at -2147483648,
                // which is INT32_MIN. With no number, the count stays 0.
                ReadNumber(line, at, static_cast<long long>(INT32_MAX) + 1, count);
                record.displayCount = static_cast<std::int32_t>(std::clamp<long long>(count, INT32_MIN, INT32_MAX));
                break;
            }
            case 4:
                record.keyword = std::string(line);
                break;
            default:
                record.message = std::string(line);
                // The moved-from record is reset before the next one starts filling.
                records.push_back(std::move(record));
                record = TickerRecord{};
                lineNumber = 0;
                break;
        }
    }
    return true;
}

// out is not cleared: messages are appended after whatever the caller already put there.
void BuildTickerText(const std::vector<TickerRecord>& records, const std::vector<std::string>& keywords, int counter,
                     std::string& out, std::time_t now) {
    for (const TickerRecord& r : records) {
        // The keyword must match one entry of keywords exactly, case and spaces included.
        if (std::find(keywords.begin(), keywords.end(), r.keyword) == keywords.end()) continue;
        // A record shows only while counter is below its displayCount, so a count of 0 or less
        // never shows.
        if (counter >= r.displayCount) continue;
        std::tm start = r.start;
        std::tm end = r.end;
        // Copies, because mktime normalises its argument in place and the records are const; both
        // ends are read as standard time.
        start.tm_isdst = 0;
        end.tm_isdst = 0;
        std::time_t from = std::mktime(&start);
        std::time_t to = std::mktime(&end);
        // A date beyond what the clock can hold never shows its message.
        if (from == static_cast<std::time_t>(-1) || to == static_cast<std::time_t>(-1)) continue;
        // Both ends are inclusive: now equal to from or to still shows the message.
        if (std::difftime(now, from) < 0 || std::difftime(to, now) < 0) continue;
        // The separator goes between messages, including after text the caller had already put in
        // out.
        if (!out.empty()) out += " ... ";
        out += r.message;
    }
}
