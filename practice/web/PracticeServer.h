#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

// A tiny static HTTP server for the practice page: it listens on 127.0.0.1 only and answers GET and
// HEAD for a fixed list of files read into memory at start-up, so no request can name any other
// file. One thread; many connections at once (a browser opens spare ones it may never use).
class PracticeServer {
public:
    struct File {
        std::string path;  // the request path, "/vexlo.js"
        std::string contentType;
        std::string body;
    };

    // The files a page needs, by name in the site folder, with their content types.
    static const std::vector<std::pair<std::string, std::string>>& SiteFiles();
    // Reads every site file from the folder. False with a reason when one is missing or unreadable.
    bool LoadSite(const std::string& folder, std::string* error);
    // For tests: serve these instead.
    void SetFiles(std::vector<File> files) { m_files = std::move(files); }

    // The whole response (status line, headers, body) to one request's head.
    std::string Respond(std::string_view requestHead) const;

    PracticeServer();
    ~PracticeServer();
    PracticeServer(const PracticeServer&) = delete;
    PracticeServer& operator=(const PracticeServer&) = delete;

    // Binds 127.0.0.1:port (0 picks a free port). False with a reason on failure.
    bool Listen(int port, std::string* error);
    int Port() const { return m_port; }
    // Serves until Stop; returns false when polling fails.
    bool Run();
    // Safe from another thread and from a signal handler.
    void Stop();

    static constexpr std::size_t kMaxRequestHead = 8192;
    static constexpr std::size_t kMaxConnections = 64;
    static constexpr std::chrono::seconds kIdleTimeout{15};

private:
    struct Connection {
        int fd = -1;
        std::string in;
        std::string out;
        std::size_t sent = 0;
        bool answered = false;
        bool finished = false;
        std::chrono::steady_clock::time_point deadline;
    };

    const File* Find(std::string_view path) const;
    void Accept();
    // False when the connection is finished and should be closed.
    bool ReadFrom(Connection& c);
    bool WriteTo(Connection& c);

    std::vector<File> m_files;
    int m_listen = -1;
    int m_port = 0;
    int m_wake[2] = {-1, -1};
    std::vector<Connection> m_connections;
};
