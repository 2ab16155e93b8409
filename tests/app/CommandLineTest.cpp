/*
 * Runs the built wenzo program through a shell and checks its exit status and output. It checks
 * that help is printed without any display, that a start without a desktop fails with a reason,
 * and that its own --platform option is not mistaken for Qt's.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "shell/CommandLine.h"

namespace {

std::string RunCommand(const std::string& command, int& status) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        status = -1;
        return out;
    }
    std::array<char, 512> buffer{};
    std::size_t n = 0;
    // fread returns 0 at end of output or on error, which ends the loop; each pass appends only
    // the n bytes it read, up to 512.
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        out.append(buffer.data(), n);
    }
    // pclose gives a wait-style status, which is why the tests unpack it with WIFEXITED and
    // WEXITSTATUS.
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
    // 2>&1 sends stderr into the pipe, so the refusal message is part of the captured output.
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
    // timeout ends the command after 3 seconds and then exits with 124, so 124 means wenzo was
    // still running rather than failing at start-up.
    EXPECT_EQ(WEXITSTATUS(status), 124) << "wenzo ended by itself:\n" << out;
    EXPECT_EQ(out.find("platform plugin"), std::string::npos) << out;
}

}  // namespace
