#pragma once

#include <string>
#include <string_view>

// The text of a saved bug report, whatever window took it down: where it was started, when, the
// user's summary and details, and what the program ran on. Lines end in "\n".
namespace BugReportText {

// "Program: Vexlo Wenzo 1.0", "Platform: …", then toolkitLine ("Qt: 6.4.2") when there is one, and
// "Screen: 1920 x 1080"; no final line break.
std::string SystemInformation(std::string_view platform, std::string_view toolkitLine, int screenWidth,
                              int screenHeight);
// written is the local time, ISO style ("2026-12-13T09:30:00"); the summary loses its outer blanks.
std::string Text(std::string_view origin, std::string_view written, std::string_view summary, std::string_view details,
                 std::string_view systemInformation);
// Every line break as "\r\n", for a Windows text file; breaks that already are stay as they are.
std::string WithCrLf(std::string_view text);

}  // namespace BugReportText
