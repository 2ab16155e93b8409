/*
 * Runs the wenzo binary with --practice on the simulated platform as a child process and checks
 * the practice game's local server from outside. A shell script named xdg-open, placed first on
 * PATH, records each address wenzo asks to open. The test reads the port from that address and the
 * server's process id from wenzo's log, then fetches the page over a raw socket. SetUp starts
 * wenzo, and TearDown stops it, kills any server still running and removes the temporary folder.
 * Each test ends wenzo, with SIGTERM or with SIGKILL, and expects the server gone and the port
 * silent.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "ChildProcess.h"
#include "WaitUntil.h"

namespace {

using namespace std::chrono_literals;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file. A missing file gives an empty string, which the polling callers treat
    // as not written yet.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The response to GET / on 127.0.0.1:port; empty when nothing answers.
std::string Get(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A five-second receive limit keeps a server that accepts but never answers from hanging the
    // test.
    timeval limit{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    std::string response;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        // Connection: close makes the server end the stream after one response, so the recv loop
        // ends when recv returns 0.
        const std::string request = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
        // MSG_NOSIGNAL makes a send to a closed peer return an error instead of raising SIGPIPE in
        // the test process.
        if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
            char buffer[4096];
            ssize_t n = 0;
            while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) response.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return response;
}

// Gone, or a zombie nobody has reaped yet: either way it no longer runs.
bool Ended(pid_t pid) {
    // Signal 0 only probes the process. Failure with ESRCH means there is no such process, while
    // any other failure, such as EPERM, counts as still running.
    if (::kill(pid, 0) != 0) return errno == ESRCH;
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    // The state letter follows the parenthesised command name, and that name may itself hold ')'
    // or spaces, so the search uses the last ')'. For example, in "123 (wenzo) Z 1 ..." the 'Z'
    // sits two characters past it.
    const std::size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z';
}

// wenzo --practice on the simulated desktop, with a recording stand-in for the desktop's opener.
class PracticeLaunch : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so the pattern must be a writable array rather than a
        // literal.
        char pattern[] = "/tmp/wenzo-practice-launch-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        const std::filesystem::path opener = dir / "xdg-open";
        // The script appends its first argument as one line to opened.txt, so each page wenzo
        // hands to the opener is recorded in order.
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" << (dir / "opened.txt").string() << "\"\n";
        // owner_all includes execute permission, which PATH lookup needs to run the script.
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        std::string error;
        // The temporary folder comes first on PATH, so this xdg-open is found before any other,
        // and a plain system path is used when PATH is unset. The config file lives in the
        // temporary folder, the offscreen platform needs no display, and wenzo.log is the file the
        // tests read wenzo's words from.
        ASSERT_TRUE(
            wenzo.Start({WENZO_BINARY_DIR "/src/app/wenzo", "--platform", "sim", "--practice", "--config",
                         (dir / "Zolvane.ini").string()},
                        {"PATH=" + dir.string() + ":" + (path ? path : "/usr/bin:/bin"), "QT_QPA_PLATFORM=offscreen"},
                        (dir / "wenzo.log").string(), false, &error))
            << error;
    }
    void TearDown() override {
        wenzo.Stop();
        // server stays 0 until a test reads it from the log. A server still alive after a failed
        // test is killed so it cannot hold the port.
        if (server > 0 && !Ended(server)) ::kill(server, SIGKILL);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Waits for the page to be handed to the opener and for wenzo to name the server; then the
    // server answers at the address opened.
    void ExpectTheGameOpenedAndServed() {
        // Waits for a complete line rather than just the file, since the script may still be
        // writing.
        ASSERT_TRUE(WaitUntil([&] { return ReadFile(dir / "opened.txt").find('\n') != std::string::npos; }, 60s))
            << "nothing opened; wenzo said:\n"
            << ReadFile(dir / "wenzo.log");
        const std::string opened = ReadFile(dir / "opened.txt");
        const std::string local = "http://127.0.0.1:";
        // rfind from position 0 checks for a prefix only.
        ASSERT_EQ(opened.rfind(local, 0), 0u) << opened;
        // At least one port digit plus the trailing "/\n" must follow the prefix.
        ASSERT_GE(opened.size(), local.size() + 3);
        ASSERT_EQ(opened.substr(opened.size() - 2), "/\n") << opened;
        port = std::atoi(opened.c_str() + local.size());
        ASSERT_GT(port, 0) << opened;
        // "wenzo: practice game at URL (server process PID)"
        const std::string said = "practice game at ", named = " (server process ";
        std::string log;
        ASSERT_TRUE(WaitUntil(
            [&] {
                log = ReadFile(dir / "wenzo.log");
                const std::size_t at = log.find(said);
                // Polls until the whole line is in the log: the phrase, then the server marker
                // after it, then its closing ')'. A missing marker makes the second find start at
                // npos and fail.
                return at != std::string::npos && log.find(')', log.find(named, at)) != std::string::npos;
            },
            20s))
            << log;
        const std::size_t at = log.find(said) + said.size();
        const std::size_t end = log.find(named, at);
        // The address in the log must be exactly the one handed to the opener.
        EXPECT_EQ(log.substr(at, end - at) + "\n", opened);
        // atoi stops at the ')', which leaves just the process id.
        server = std::atoi(log.c_str() + end + named.size());
        ASSERT_GT(server, 0) << log;
        const std::string page = Get(port);
        EXPECT_NE(page.find("200 OK"), std::string::npos) << page.substr(0, 200);
        // The server must be running first, so the later checks that it stopped mean something.
        EXPECT_FALSE(Ended(server));
    }

    std::filesystem::path dir;
    ChildProcess wenzo;
    int port = 0;
    pid_t server = 0;
};

TEST_F(PracticeLaunch, StartsTheServerOpensTheGameAndStopsTheServerWhenWenzoEnds) {
    ASSERT_NO_FATAL_FAILURE(ExpectTheGameOpenedAndServed());
    ::kill(wenzo.Pid(), SIGTERM);
    int status = 0;
    ASSERT_TRUE(wenzo.WaitForExit(30s, &status)) << "wenzo did not end";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wenzo did not close by itself: " << status;
    EXPECT_TRUE(Ended(server)) << "the server outlived wenzo";
    // An empty response means nothing accepts connections on the port any more.
    EXPECT_EQ(Get(port), "");
}

TEST_F(PracticeLaunch, AKilledWenzoLeavesNoServerBehind) {
    ASSERT_NO_FATAL_FAILURE(ExpectTheGameOpenedAndServed());
    ::kill(wenzo.Pid(), SIGKILL);
    ASSERT_TRUE(wenzo.WaitForExit(30s, nullptr));
    EXPECT_TRUE(WaitUntil([&] { return Ended(server); }, 20s)) << "the server outlived wenzo";
    EXPECT_EQ(Get(port), "");
}

}  // namespace
