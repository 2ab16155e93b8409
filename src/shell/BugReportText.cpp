/*
 * Builds the plain-text bug report: SystemInformation makes the program, platform, optional
 * toolkit and screen lines that Text puts at the report's end, and WithCrLf converts the finished
 * text's line breaks.
 */
#include "shell/BugReportText.h"

#include "shell/SupportAddresses.h"

namespace BugReportText {

namespace {

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(kBlanks);
    // An empty or all-blank text gives an empty view instead of calling substr with npos.
    if (first == std::string_view::npos) return {};
    // The length runs from the first to the last non-blank, inclusive: in "  ab " that is
    // positions 2 through 3, so 2 characters.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

std::string SystemInformation(std::string_view platform, std::string_view toolkitLine, int screenWidth,
                              int screenHeight) {
    std::string text = "Program: Vexlo Wenzo " + std::string(SupportAddresses::ProgramVersion()) + "\nPlatform: ";
    text += platform;
    text += '\n';
    // An empty toolkit line is skipped entirely, leaving no blank line between Platform and
    // Screen.
    if (!toolkitLine.empty()) {
        text += toolkitLine;
        text += '\n';
    }
    return text + "Screen: " + std::to_string(screenWidth) + " x " + std::to_string(screenHeight);
}

std::string Text(std::string_view origin, std::string_view written, std::string_view summary, std::string_view details,
                 std::string_view systemInformation) {
    std::string text = "Vexlo Wenzo bug report\nStarted from: ";
    text += origin;
    text += "\nWritten: ";
    text += written;
    text += "\n\nSummary: ";
    // Only the summary is trimmed; the details keep their leading indentation and trailing lines.
    text += Trimmed(summary);
    text += "\n\nDetails:\n";
    text += details;
    text += "\n\n";
    text += systemInformation;
    text += '\n';
    return text;
}

std::string WithCrLf(std::string_view text) {
    std::string out;
    // The extra sixteenth is only a growth estimate for the added carriage returns; the string
    // grows past it as needed.
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        // A '\n' already preceded by '\r' is copied alone, so "a\r\nb\nc" becomes "a\r\nb\r\nc".
        // The i == 0 test keeps text[i - 1] from reading before the start.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

}  // namespace BugReportText
