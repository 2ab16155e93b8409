#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "ticker/TickerRecord.h"

// Fills records from the news file's text; false when a date line held no separator (the records
// completed before it are kept).
bool ParseTickerFile(std::string_view text, std::vector<TickerRecord>& records);

// Reads "M/D/Y h:m[ PM]" into a broken-down time; false when the line has neither a space nor "-".
bool ParseTickerDateTime(std::string_view line, std::tm& out);

// Appends to out the messages of the records active at now, joined by " ... ".
void BuildTickerText(const std::vector<TickerRecord>& records, const std::vector<std::string>& keywords, int counter,
                     std::string& out, std::time_t now);
