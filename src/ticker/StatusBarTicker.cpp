/*
 * Holds the ticker's configuration and last error and turns the downloaded file into records and
 * then into the strip's text.
 */
#include "ticker/StatusBarTicker.h"

#include <utility>

#include "ticker/TickerFile.h"

void StatusBarTicker::Setup(std::uintptr_t parentWindow, int controlId, std::string fileAddress,
                            std::vector<std::string> keywords, std::uint32_t textColour,
                            std::uint32_t backgroundColour) {
    m_hParent = parentWindow;
    m_nControlId = controlId;
    m_strFileAddress = std::move(fileAddress);
    m_keywords = std::move(keywords);
    m_crText = textColour;
    m_crBackground = backgroundColour;
    // A new setup starts without the previous failure.
    m_strLastError.clear();
}

bool StatusBarTicker::FetchRecords(std::vector<TickerRecord>& records) {
    // Cleared first, so a failed fetch never leaves earlier records for the caller.
    records.clear();
    // Kept in memory: a file in the working directory could clobber one of the user's.
    std::optional<std::string> text = DownloadTickerFile(m_strFileAddress, m_limits);
    if (!text) {
        SetLastError(kDownloadFailed);
        return false;
    }
    // Parsing sets no error here; only a result with no records counts as failure.
    ParseTickerFile(*text, records);
    if (records.empty()) {
        SetLastError(kFileEmpty);
        return false;
    }
    return true;
}

void StatusBarTicker::BuildTickerText(const std::vector<TickerRecord>& records, int counter, std::string& out) const {
    // Takes the current time here and passes it on, so the overload below can also build the text
    // for a fixed time.
    BuildTickerText(records, counter, out, std::time(nullptr));
}

void StatusBarTicker::BuildTickerText(const std::vector<TickerRecord>& records, int counter, std::string& out,
                                      std::time_t now) const {
    ::BuildTickerText(records, m_keywords, counter, out, now);
}
