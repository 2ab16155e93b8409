/*
 * Checks the bug report's text: the system block, which drops an empty toolkit line, the report's
 * fixed order of start place, time, trimmed summary, details and system block, and the CRLF
 * conversion, which must leave existing CRLF pairs alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "shell/BugReportText.h"

namespace {

TEST(BugReportText, ReportHoldsEveryPartInOrder) {
    const std::string system = BugReportText::SystemInformation("X11", "Qt: 6.4.2", 1920, 1080);
    EXPECT_EQ(system, "Program: Vexlo Wenzo 1.0\nPlatform: X11\nQt: 6.4.2\nScreen: 1920 x 1080");
    EXPECT_EQ(BugReportText::SystemInformation("Win32", "", 800, 600),
              "Program: Vexlo Wenzo 1.0\nPlatform: Win32\nScreen: 800 x 600");

    EXPECT_EQ(BugReportText::Text("hlpmenu", "2026-12-13T09:30:00", "  Shot missed \n", "Line one\nLine two", system),
              "Vexlo Wenzo bug report\nStarted from: hlpmenu\nWritten: 2026-12-13T09:30:00\n\n"
              "Summary: Shot missed\n\nDetails:\nLine one\nLine two\n\n"
              "Program: Vexlo Wenzo 1.0\nPlatform: X11\nQt: 6.4.2\nScreen: 1920 x 1080\n");
}

TEST(BugReportText, WindowsLineBreaksAreNeverDoubled) {
    struct Case {
        const char* text;
        const char* crlf;
    };
    // The second case mixes CRLF and bare LF, so a converter that put a CR before every LF would
    // give a doubled CR here.
    for (const Case& c : {Case{"a\nb\n", "a\r\nb\r\n"}, Case{"a\r\nb\nc", "a\r\nb\r\nc"}, Case{"\n\n", "\r\n\r\n"},
                          Case{"", ""}, Case{"no break", "no break"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BugReportText::WithCrLf(c.text), c.crlf);
    }
}

}  // namespace
