/*
 * Tests command-line parsing and the choice of desktop. Options with values fill a CommandLine,
 * and each malformed line yields one error message instead. The session's environment picks x11,
 * wayland or nothing, with a reason when nothing fits. The Windows option set accepts /? for help
 * and adds a trace file in place of the Linux-only options.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/CommandLine.h"

namespace {

TEST(WenzoCommandLine, OptionsAreReadWithTheirValues) {
    const CommandLine line =
        ParseCommandLine({"--config", "/tmp/w.ini", "--ticker-url", "http://127.0.0.1:9/t.txt", "--stats-log",
                          "/tmp/stats.txt", "--platform", "sim", "--practice", "--trace-status"});
    // An empty error string means the whole line was accepted.
    EXPECT_EQ(line.error, "");
    EXPECT_FALSE(line.help);
    EXPECT_TRUE(line.practice);
    EXPECT_TRUE(line.traceStatus);
    EXPECT_EQ(line.configPath, "/tmp/w.ini");
    EXPECT_EQ(line.tickerUrl, "http://127.0.0.1:9/t.txt");
    EXPECT_EQ(line.statsLogPath, "/tmp/stats.txt");
    EXPECT_EQ(line.platform, "sim");
}

TEST(WenzoCommandLine, BadCommandLinesSayWhatIsWrong) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* error;
    };
    const Case cases[] = {
        {"unknown option", {"--fast"}, "unknown option \"--fast\""},
        {"missing value", {"--config"}, "--config needs a value"},
        {"empty value", {"--stats-log", ""}, "--stats-log needs a value"},
        {"unknown platform", {"--platform", "mir"}, "unknown platform \"mir\" (use x11, wayland or sim)"},
        {"trace file on Linux", {"--trace-file", "t.log"}, "unknown option \"--trace-file\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseCommandLine(c.args).error, c.error);
    }
}

TEST(WenzoCommandLine, TheSessionChoosesTheDesktop) {
    struct Case {
        const char* name;
        SessionEnvironment session;
        const char* platform;
    };
    // A Wayland socket outranks an X display, since Xwayland sets both; empty strings count as
    // unset, and a tty session yields no platform.
    const Case cases[] = {
        {"nothing set", {nullptr, nullptr, nullptr}, ""},
        {"empty display", {"", "", "tty"}, ""},
        {"X11 session", {":0", nullptr, "x11"}, "x11"},
        {"Wayland socket, with Xwayland", {":0", "wayland-0", nullptr}, "wayland"},
        {"Wayland session type only", {":1", nullptr, "wayland"}, "wayland"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(DefaultPlatformName(c.session, why), c.platform) << c.name;
        // The reason must mention the missing desktop exactly when no platform is returned, and
        // not otherwise.
        EXPECT_EQ(why.find("no supported desktop") != std::string::npos, *c.platform == '\0') << c.name;
    }
}

TEST(WenzoCommandLine, WindowsOffersATraceFileAndNeitherPracticeNorPlatform) {
    const CommandLine line =
        ParseCommandLine({"/?", "--trace-file", "C:\\t.log", "--config", "w.ini"}, WindowsCommandLine());
    EXPECT_EQ(line.error, "");
    EXPECT_TRUE(line.help);
    // --trace-file sets traceStatus as well, so naming a file also turns the trace on.
    EXPECT_TRUE(line.traceStatus) << "a trace file is a trace";
    EXPECT_EQ(line.traceFile, "C:\\t.log");
    EXPECT_EQ(line.configPath, "w.ini");
    // On Windows each Linux-only option gets the same message as any unknown option.
    for (const char* linuxOnly : {"--practice", "--platform"}) {
        EXPECT_EQ(ParseCommandLine({linuxOnly, "x11"}, WindowsCommandLine()).error,
                  std::string("unknown option \"") + linuxOnly + "\"");
    }
    // The usage text lists only the options of the set it is given, and the Windows one names the
    // %APPDATA% folder.
    const std::string usage = UsageText(WindowsCommandLine());
    EXPECT_NE(usage.find("--trace-file"), std::string::npos);
    EXPECT_NE(usage.find("%APPDATA%\\Wenzo"), std::string::npos);
    EXPECT_EQ(usage.find("--practice"), std::string::npos);
    EXPECT_EQ(usage.find("--platform"), std::string::npos);
}

}  // namespace
