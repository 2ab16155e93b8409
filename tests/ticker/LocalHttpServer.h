#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "Sockets.h"

// A one-thread HTTP server on 127.0.0.1 and an ephemeral port. Each connection's request path is
// handed to the handler, which writes the raw response; the server stops with the object.
class LocalHttpServer {
public:
    using Socket = sockets::Socket;
    using Handler = std::function<void(LocalHttpServer& server, Socket fd, const std::string& path)>;

    explicit LocalHttpServer(Handler handler) : m_handler(std::move(handler)) {
        sockets::Start();
        m_listen = sockets::Open();
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::listen(m_listen, 8) == 0 &&
            ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
            m_port = ntohs(addr.sin_port);
        }
        if (m_port != 0) m_thread = std::thread([this] { Serve(); });
    }

    ~LocalHttpServer() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        sockets::Close(m_listen);
    }

    std::string Url(const std::string& path = "/tickertext/ticker.txt") const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }
    int Port() const { return m_port; }
    bool Stopping() const { return m_stop; }

    static bool Send(Socket fd, const std::string& data) {
        std::size_t sent = 0;
        while (sent < data.size()) {
            long n = sockets::Send(fd, data.data() + sent, data.size() - sent);
            if (n <= 0) return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }

    static std::string Response(const std::string& status, const std::string& body, const std::string& extra = "") {
        return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n" + extra + "\r\n" + body;
    }

    // Waits until the client hangs up or the server stops, at most a few seconds.
    void HoldUntilClientLeaves(Socket fd) const {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!m_stop && std::chrono::steady_clock::now() < until) {
            if (sockets::Readable(fd, 20)) {
                char c;
                if (sockets::Receive(fd, &c, 1) <= 0) return;
            }
        }
    }

private:
    void Serve() {
        while (!m_stop) {
            if (!sockets::Readable(m_listen, 20)) continue;
            Socket fd = sockets::Accept(m_listen);
            if (fd == sockets::kNone) continue;
            std::string request;
            char buf[1024];
            while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
                if (!sockets::Readable(fd, 2000)) break;
                long n = sockets::Receive(fd, buf, sizeof buf);
                if (n <= 0) break;
                request.append(buf, static_cast<std::size_t>(n));
            }
            std::size_t start = request.find(' ');
            std::size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
            std::string path = end == std::string::npos ? "" : request.substr(start + 1, end - start - 1);
            m_handler(*this, fd, path);
            sockets::Close(fd);
        }
    }

    Handler m_handler;
    Socket m_listen = sockets::kNone;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
