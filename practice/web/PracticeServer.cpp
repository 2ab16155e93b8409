/*
 * Serves a fixed set of in-memory files over HTTP on the loopback address from a single thread.
 * LoadSite fills the file list and Listen opens a non-blocking socket. Run then loops on poll over
 * the wake pipe, the listening socket and every connection. Each connection reads until a blank
 * line ends the request head, gets its whole reply from Respond at once, sends it through WriteTo
 * and is half-closed; it is dropped on error, peer close or a passed deadline. Stop writes one
 * byte to the wake pipe, which makes Run return.
 */
#include "PracticeServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// Content-Length always counts the body, so a reply with withBody false (a HEAD answer) still
// states the length it would have. extraHeaders must end in CRLF, as the Allow header for 405
// does.
std::string StatusResponse(int code, std::string_view reason, bool withBody, std::string_view extraHeaders = {}) {
    const std::string body = std::to_string(code) + " " + std::string(reason) + "\n";
    std::string out = "HTTP/1.1 " + std::to_string(code) + " " + std::string(reason) + "\r\n";
    out += "Content-Type: text/plain; charset=utf-8\r\n";
    out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    out += extraHeaders;
    out += "Connection: close\r\n\r\n";
    if (withBody) out += body;
    return out;
}

}  // namespace

const std::vector<std::pair<std::string, std::string>>& PracticeServer::SiteFiles() {
    static const std::vector<std::pair<std::string, std::string>> files = {
        {"index.html", "text/html; charset=utf-8"},
        {"vexlo.js", "text/javascript; charset=utf-8"},
        {"vexlo.wasm", "application/wasm"},
    };
    return files;
}

// Files are read into a local list and only replace m_files once every one has loaded, so a
// failure leaves the files already being served as they were.
bool PracticeServer::LoadSite(const std::string& folder, std::string* error) {
    std::vector<File> files;
    for (const auto& [name, type] : SiteFiles()) {
        const std::string path = folder + "/" + name;
        std::ifstream in(path, std::ios::binary);
        std::ostringstream body;
        // An empty file also fails here: inserting a stream buffer that yields no characters sets
        // the failbit.
        if (!in || !(body << in.rdbuf())) {
            if (error) *error = "cannot read " + path;
            return false;
        }
        files.push_back({"/" + name, type, body.str()});
    }
    m_files = std::move(files);
    return true;
}

const PracticeServer::File* PracticeServer::Find(std::string_view path) const {
    // Only "/" is mapped; every other path must equal a stored path exactly, case included.
    if (path == "/") path = "/index.html";
    for (const File& f : m_files)
        if (f.path == path) return &f;
    return nullptr;
}

// Only the request line is examined; header lines in head are ignored.
std::string PracticeServer::Respond(std::string_view head) const {
    const std::size_t lineEnd = head.find("\r\n");
    const std::string_view line = head.substr(0, lineEnd);
    const std::size_t space1 = line.find(' ');
    const std::size_t space2 = space1 == std::string_view::npos ? space1 : line.find(' ', space1 + 1);
    // The line must hold exactly two spaces and a version starting "HTTP/1.": "GET / HTTP/1.1"
    // passes, while "GET /a b HTTP/1.1" has three spaces and gets 400. Without a CRLF the whole
    // head is taken as the line.
    if (space2 == std::string_view::npos || line.find(' ', space2 + 1) != std::string_view::npos ||
        !line.substr(space2 + 1).starts_with("HTTP/1."))
        return StatusResponse(400, "Bad Request", true);
    const std::string_view method = line.substr(0, space1);
    std::string_view target = line.substr(space1 + 1, space2 - space1 - 1);
    const bool head_only = method == "HEAD";
    // The method comparison is case-sensitive, so "get" is answered with 405.
    if (method != "GET" && !head_only) return StatusResponse(405, "Method Not Allowed", true, "Allow: GET, HEAD\r\n");
    // The page's options travel in the query; the file is named by the path alone, matched exactly
    // against the list, so dots, slashes and escapes cannot reach anything else.
    target = target.substr(0, target.find_first_of("?#"));
    const File* file = Find(target);
    if (!file) return StatusResponse(404, "Not Found", !head_only);
    std::string out = "HTTP/1.1 200 OK\r\n";
    out += "Content-Type: " + file->contentType + "\r\n";
    out += "Content-Length: " + std::to_string(file->body.size()) + "\r\n";
    out += "Cache-Control: no-store\r\n";
    out += "X-Content-Type-Options: nosniff\r\n";
    out += "Connection: close\r\n\r\n";
    if (!head_only) out += file->body;
    return out;
}

PracticeServer::PracticeServer() {
    // When the pipe cannot be made both ends stay -1: Stop then does nothing and Listen fails with
    // "pipe". The non-blocking write end keeps Stop from ever blocking.
    if (pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) m_wake[0] = m_wake[1] = -1;
}

PracticeServer::~PracticeServer() {
    for (Connection& c : m_connections) close(c.fd);
    if (m_listen >= 0) close(m_listen);
    if (m_wake[0] >= 0) close(m_wake[0]);
    if (m_wake[1] >= 0) close(m_wake[1]);
}

// failWith closes a partly set-up socket, so after a failed Listen m_listen is -1 and Run returns
// false.
bool PracticeServer::Listen(int port, std::string* error) {
    auto failWith = [&](const std::string& what) {
        if (error) *error = what + ": " + std::strerror(errno);
        if (m_listen >= 0) close(m_listen);
        m_listen = -1;
        return false;
    };
    if (port < 0 || port > 65535) {
        if (error) *error = "port out of range: " + std::to_string(port);
        return false;
    }
    if (m_wake[0] < 0) return failWith("pipe");
    m_listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_listen < 0) return failWith("socket");
    const int yes = 1;
    // Lets the port be bound again while earlier connections still linger in TIME_WAIT.
    setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return failWith("cannot listen on 127.0.0.1:" + std::to_string(port));
    if (listen(m_listen, 16) != 0) return failWith("listen");
    socklen_t length = sizeof address;
    // With port 0 the kernel picks the port; reading it back makes Port report the real one.
    if (getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length) != 0) return failWith("getsockname");
    m_port = ntohs(address.sin_port);
    return true;
}

// Only a one-byte write, which is async-signal-safe. The byte is never drained, so Run returns at
// its next poll even when Stop came before Run started, and any later Run returns at once.
void PracticeServer::Stop() {
    if (m_wake[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t ignored = write(m_wake[1], &byte, 1);
    }
}

// Accepts until the non-blocking socket has none left (any error ends the loop); sockets beyond
// kMaxConnections are closed straight away.
void PracticeServer::Accept() {
    for (;;) {
        const int fd = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) return;
        if (m_connections.size() >= kMaxConnections) {
            close(fd);
            continue;
        }
        Connection c;
        c.fd = fd;
        c.deadline = std::chrono::steady_clock::now() + kIdleTimeout;
        m_connections.push_back(std::move(c));
    }
}

// Reads until the socket would block. Peer close (n == 0) or a hard error returns false; EAGAIN or
// EINTR keeps the connection for the next poll.
bool PracticeServer::ReadFrom(Connection& c) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = recv(c.fd, buffer, sizeof buffer, 0);
        if (n == 0) return false;
        if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        if (c.answered) continue;  // a body or a pipelined request: answered once, then closed
        c.in.append(buffer, static_cast<std::size_t>(n));
        // The whole buffer is searched each time, so a head split across several reads is found
        // once its last piece arrives.
        const std::size_t end = c.in.find("\r\n\r\n");
        if (end != std::string::npos) {
            // end + 2 keeps the CRLF of the last header line and drops the blank line.
            c.out = Respond(std::string_view(c.in).substr(0, end + 2));
        } else if (c.in.size() > kMaxRequestHead) {
            c.out = StatusResponse(431, "Request Header Fields Too Large", true);
        } else {
            continue;
        }
        c.answered = true;
        c.in.clear();
        // As much as the socket takes goes out now; the rest is sent when poll reports POLLOUT.
        return WriteTo(c);
    }
}

// Every successful send pushes the deadline forward, so a slow reader stays open while it keeps
// taking data. Only a hard send error returns false; MSG_NOSIGNAL keeps a closed peer from raising
// SIGPIPE.
bool PracticeServer::WriteTo(Connection& c) {
    while (c.sent < c.out.size()) {
        const ssize_t n = send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
        if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        c.sent += static_cast<std::size_t>(n);
        c.deadline = std::chrono::steady_clock::now() + kIdleTimeout;
    }
    // All sent: end our side of the stream and let the peer close; closing at once could reset the
    // connection before the peer has read everything.
    if (c.answered && !c.finished) {
        shutdown(c.fd, SHUT_WR);
        c.finished = true;
        // After the half-close the peer has two seconds to close; its end of stream then reaches
        // ReadFrom, which returns false.
        c.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    }
    return true;
}

// The wake pipe is slot 0 and the listener slot 1, so connection i's entry is fds[i + 2]. New
// sockets are accepted only after the survivors are kept, which keeps those indices aligned; they
// are polled from the next round on.
bool PracticeServer::Run() {
    if (m_listen < 0) return false;
    std::vector<pollfd> fds;
    for (;;) {
        fds.clear();
        fds.push_back({m_wake[0], POLLIN, 0});
        fds.push_back({m_listen, POLLIN, 0});
        for (const Connection& c : m_connections)
            fds.push_back({c.fd, static_cast<short>(c.sent < c.out.size() ? POLLOUT : POLLIN), 0});
        // The one-second timeout wakes the loop even without traffic, so deadlines still expire.
        if (poll(fds.data(), fds.size(), 1000) < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // Open connections are left as they are; the destructor closes them.
        if (fds[0].revents) return true;
        const auto now = std::chrono::steady_clock::now();
        std::vector<Connection> kept;
        for (std::size_t i = 0; i < m_connections.size(); ++i) {
            Connection& c = m_connections[i];
            const short events = fds[i + 2].revents;
            bool open = true;
            // Output is handled before input. POLLHUP alone goes to ReadFrom, whose recv then
            // returns 0 and closes the connection.
            if (events & (POLLERR | POLLNVAL)) {
                open = false;
            } else if (events & POLLOUT) {
                open = WriteTo(c);
            } else if (events & (POLLIN | POLLHUP)) {
                open = ReadFrom(c);
            }
            // Reading never moves the deadline, so a client has kIdleTimeout from accept to finish
            // its request head.
            if (open && now > c.deadline) open = false;
            if (open)
                kept.push_back(std::move(c));
            else
                close(c.fd);
        }
        m_connections = std::move(kept);
        if (fds[1].revents & POLLIN) Accept();
    }
}
