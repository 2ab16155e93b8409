#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "ticker/TickerDownload.h"
#include "ticker/TickerRecord.h"

// The news ticker: where its strip goes, which file it shows and which messages, and the last
// failure. Set up on the user-interface thread, then owned by the ticker thread alone.
class StatusBarTicker {
public:
    static constexpr std::string_view kDownloadFailed = "Failed to download ticker file";
    static constexpr std::string_view kOpenFailed = "Failed to open ticker file";
    static constexpr std::string_view kFileEmpty = "Ticker file is empty";
    static constexpr std::string_view kNoPlaceholder = "Wrong resource ID or window handle";
    static constexpr std::string_view kNoPlaceholderSize = "Failed to get size of the status bar";
    static constexpr std::string_view kCreateFailed = "Failed to create ticker window";

    static constexpr int kPlaceholderId = 1010;
    static constexpr std::uint32_t kTextColour = 0x00FFFFFF;        // white, 0x00BBGGRR
    static constexpr std::uint32_t kBackgroundColour = 0x000000FF;  // red
    static std::vector<std::string> DefaultKeywords() { return {"ALL", "VEXLO", "PUZZLE", "KELU"}; }

    StatusBarTicker() = default;
    virtual ~StatusBarTicker() = default;

    void Setup(std::uintptr_t parentWindow, int controlId, std::string fileAddress, std::vector<std::string> keywords,
               std::uint32_t textColour, std::uint32_t backgroundColour);

    // The ticker thread's first step: download and parse. False, with the last error set, when
    // there is nothing to show; a file cut short by a bad date line still gives its records.
    bool FetchRecords(std::vector<TickerRecord>& records);

    void BuildTickerText(const std::vector<TickerRecord>& records, int counter, std::string& out) const;
    void BuildTickerText(const std::vector<TickerRecord>& records, int counter, std::string& out,
                         std::time_t now) const;

    void SetLastError(std::string_view text) { m_strLastError = text; }
    const std::string& LastError() const { return m_strLastError; }
    void SetDownloadLimits(const DownloadLimits& limits) { m_limits = limits; }

    std::uintptr_t m_hParent = 0;
    int m_nControlId = 0;
    std::string m_strFileAddress;
    std::vector<std::string> m_keywords;
    std::uint32_t m_crText = 0;
    std::uint32_t m_crBackground = 0;
    std::string m_strLastError;

private:
    DownloadLimits m_limits;
};
