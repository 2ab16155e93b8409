/*
 * Tests PracticeServer in two ways. Respond is given raw request text to check status lines,
 * content types, lengths and bodies for the listed files, and the refusals for paths outside the
 * list, other methods and malformed request lines; a missing site folder must fail LoadSite.
 * Listen, Run and Stop are then exercised over loopback sockets, with an idle connection held open
 * while other requests are served. The helpers split a response at its first line break and at the
 * blank line that ends its headers.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "PracticeServer.h"

namespace {

void AddFiles(PracticeServer& server) {
    // The module's content is built with an explicit length of 8 because it holds NUL bytes that
    // would end a C string.
    server.SetFiles({{"/index.html", "text/html; charset=utf-8", "<p>page</p>"},
                     {"/vexlo.js", "text/javascript; charset=utf-8", "run();"},
                     {"/vexlo.wasm", "application/wasm", std::string("\0asm\1\0\0\0", 8)}});
}

std::string StatusLine(const std::string& response) {
    // Text before the first CRLF, or the whole response when there is none.
    return response.substr(0, response.find("\r\n"));
}

std::string Body(const std::string& response) {
    // Everything after the first blank line; a response with no end of headers reads as an empty
    // body.
    const auto end = response.find("\r\n\r\n");
    return end == std::string::npos ? "" : response.substr(end + 4);
}

// One request over a real socket; the server closes its side when done.
std::string Fetch(int port, const std::string& request) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string response;
    // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE; the reply is read until the server
    // closes its side, and a failed connect or send leaves the response empty.
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        char buffer[4096];
        ssize_t n = 0;
        while ((n = recv(fd, buffer, sizeof buffer, 0)) > 0) response.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    return response;
}

}  // namespace

TEST(PracticeServer, AnswersOnlyTheListedFilesWithTheirTypes) {
    struct Case {
        const char* name;
        std::string request;
        std::string status;
        std::string contentType;  // empty: not checked
        std::string body;         // checked for 200 only
    };
    // Most requests end after the request line with no blank line, and still get an answer, so
    // Respond judges the request line alone.
    const Case cases[] = {
        {"root is the page", "GET / HTTP/1.1\r\nHost: x\r\n", "HTTP/1.1 200 OK", "text/html; charset=utf-8",
         "<p>page</p>"},
        {"page options in the query", "GET /?seed=7&skin=fallback HTTP/1.1\r\n", "HTTP/1.1 200 OK", "text/html",
         "<p>page</p>"},
        {"script", "GET /vexlo.js HTTP/1.1\r\n", "HTTP/1.1 200 OK", "text/javascript", "run();"},
        {"module", "GET /vexlo.wasm HTTP/1.0\r\n", "HTTP/1.1 200 OK", "application/wasm",
         std::string("\0asm\1\0\0\0", 8)},
        {"parent folder", "GET /../CMakeCache.txt HTTP/1.1\r\n", "HTTP/1.1 404 Not Found", "", ""},
        {"escaped parent", "GET /%2e%2e/etc/passwd HTTP/1.1\r\n", "HTTP/1.1 404 Not Found", "", ""},
        {"absolute path", "GET /etc/passwd HTTP/1.1\r\n", "HTTP/1.1 404 Not Found", "", ""},
        {"sub-folder of a file", "GET /vexlo.js/x HTTP/1.1\r\n", "HTTP/1.1 404 Not Found", "", ""},
        {"full address", "GET http://127.0.0.1/ HTTP/1.1\r\n", "HTTP/1.1 404 Not Found", "", ""},
        {"post", "POST / HTTP/1.1\r\n", "HTTP/1.1 405 Method Not Allowed", "", ""},
        {"no version", "GET /\r\n", "HTTP/1.1 400 Bad Request", "", ""},
        {"extra words", "GET / x HTTP/1.1\r\n", "HTTP/1.1 400 Bad Request", "", ""},
        {"other protocol", "GET / SPDY/3\r\n", "HTTP/1.1 400 Bad Request", "", ""},
        {"empty", "", "HTTP/1.1 400 Bad Request", "", ""},
    };
    PracticeServer server;
    AddFiles(server);
    for (const Case& c : cases) {
        const std::string response = server.Respond(c.request);
        EXPECT_EQ(StatusLine(response), c.status) << c.name;
        if (!c.contentType.empty()) {
            EXPECT_NE(response.find("Content-Type: " + c.contentType), std::string::npos) << c.name;
        }
        // Body and length are checked only for successful answers; "run();" must give
        // "Content-Length: 6".
        if (c.status.ends_with("200 OK")) {
            EXPECT_EQ(Body(response), c.body) << c.name;
            EXPECT_NE(response.find("Content-Length: " + std::to_string(c.body.size()) + "\r\n"), std::string::npos)
                << c.name;
        }
    }
}

TEST(PracticeServer, HeadSendsTheHeadersWithoutTheBody) {
    PracticeServer server;
    AddFiles(server);
    const std::string response = server.Respond("HEAD /vexlo.js HTTP/1.1\r\n");
    EXPECT_EQ(StatusLine(response), "HTTP/1.1 200 OK");
    // HEAD gives the length the body would have ("run();", 6 bytes) but sends none.
    EXPECT_NE(response.find("Content-Length: 6\r\n"), std::string::npos);
    EXPECT_EQ(Body(response), "");
}

TEST(PracticeServer, LoadingTheSiteFailsWhenAFileIsMissing) {
    PracticeServer server;
    std::string error;
    EXPECT_FALSE(server.LoadSite("/nonexistent-folder", &error));
    EXPECT_NE(error.find("index.html"), std::string::npos) << error;
}

TEST(PracticeServer, ServesOverLoopbackWhileAnIdleConnectionWaits) {
    PracticeServer server;
    AddFiles(server);
    std::string error;
    // Port 0 lets the system pick a free port, which Port() reads back.
    ASSERT_TRUE(server.Listen(0, &error)) << error;
    ASSERT_GT(server.Port(), 0);
    // Run serves on its own thread until Stop is called.
    std::thread thread([&] { server.Run(); });

    // A browser's spare connection that never sends anything must not hold up the others.
    const int idle = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(server.Port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(connect(idle, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    const std::string wasm = Fetch(server.Port(), "GET /vexlo.wasm HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_EQ(StatusLine(wasm), "HTTP/1.1 200 OK");
    EXPECT_EQ(Body(wasm), std::string("\0asm\1\0\0\0", 8));
    // "GET /" followed by kMaxRequestHead more bytes and no end of line exceeds the limit, and
    // must be refused with 431.
    const std::string huge = Fetch(server.Port(), "GET /" + std::string(PracticeServer::kMaxRequestHead, 'a'));
    EXPECT_EQ(StatusLine(huge), "HTTP/1.1 431 Request Header Fields Too Large");

    // The idle connection is closed, then Stop ends Run, so join returns.
    close(idle);
    server.Stop();
    thread.join();
}
