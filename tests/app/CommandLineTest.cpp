#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

TEST(WenzoCommandLine, OptionsAreReadWithTheirValues) {
    const CommandLine line =
        ParseCommandLine({"--config", "/tmp/w.ini", "--ticker-url", "http://127.0.0.1:9/t.txt", "--stats-log",
                          "/tmp/stats.txt", "--platform", "sim", "--practice", "--trace-status"});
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
        EXPECT_EQ(why.find("no supported desktop") != std::string::npos, *c.platform == '\0') << c.name;
    }
}

std::string RunCommand(const std::string& command, int& status) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        status = -1;
        return out;
    }
    std::array<char, 512> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        out.append(buffer.data(), n);
    }
    status = ::pclose(pipe);
    return out;
}

TEST(WenzoProgram, HelpPrintsTheUsageAndNeedsNoDesktop) {
    int status = 0;
    const std::string out = RunCommand("env -u DISPLAY " WENZO_BINARY_DIR "/src/app/wenzo --help", status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(out, UsageText());
}

TEST(WenzoProgram, RefusesToStartWithoutADesktopAndSaysWhy) {
    int status = 0;
    const std::string out = RunCommand("env -u DISPLAY " WENZO_BINARY_DIR "/src/app/wenzo 2>&1", status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(out.find("no supported desktop was found"), std::string::npos) << out;
}

// Qt reads options of its own from the command line; wenzo's --platform must not reach it.
TEST(WenzoProgram, ItsOwnPlatformOptionIsNotTakenForQtsOne) {
    int status = 0;
    const std::string out = RunCommand("QT_QPA_PLATFORM=offscreen timeout 3 " WENZO_BINARY_DIR
                                       "/src/app/wenzo --platform sim --config /nonexistent/w.ini "
                                       "--ticker-url http://127.0.0.1:1/t.txt 2>&1",
                                       status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 124) << "wenzo ended by itself:\n" << out;
    EXPECT_EQ(out.find("platform plugin"), std::string::npos) << out;
}

}  // namespace
