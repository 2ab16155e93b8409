/*
 * Reads the page titles of a Chromium through its DevTools HTTP endpoint. Port reads the port from
 * the profile's DevToolsActivePort file and caches it once it is valid. Titles fetches /json/list
 * over loopback with a plain socket and passes the body to TitlesInJson, which scans for "title"
 * members and unescapes their strings. Any failure along the way gives an empty list rather than
 * an error.
 */
#include "BrowserTitles.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <charconv>
#include <fstream>

namespace {

void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// Sends one request with Connection: close, so the server closes the socket and the read loop ends
// at end of file. Returns the text after the header block, or an empty string if the socket,
// connect, write or response fails.
std::string HttpGet(int port, const std::string& path) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return {};
    }
    // The two-second timeouts make a browser that stops answering end the read loop with an error
    // instead of blocking the test.
    timeval timeout{2, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string response;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
        if (write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
            char buffer[4096];
            ssize_t n = 0;
            while ((n = read(fd, buffer, sizeof buffer)) > 0) {
                response.append(buffer, static_cast<size_t>(n));
            }
        }
    }
    close(fd);
    // The body starts 4 bytes after the blank line that ends the headers.
    const auto body = response.find("\r\n\r\n");
    return body == std::string::npos ? std::string() : response.substr(body + 4);
}

}  // namespace

// Until a positive port has been read, each call reads the file again, so a file the browser has
// not yet written is retried on the next call.
std::optional<int> BrowserTitles::Port() {
    if (!m_port) {
        std::ifstream in(m_userDataDir + "/DevToolsActivePort");
        int port = 0;
        if (in >> port && port > 0) {
            m_port = port;
        }
    }
    return m_port;
}

std::vector<std::string> BrowserTitles::Titles() {
    const std::optional<int> port = Port();
    if (!port) {
        return {};
    }
    return TitlesInJson(HttpGet(*port, "/json/list"));
}

std::vector<std::string> BrowserTitles::TitlesInJson(const std::string& json) {
    std::vector<std::string> titles;
    const std::string key = "\"title\"";
    for (size_t at = json.find(key); at != std::string::npos; at = json.find(key, at + 1)) {
        // If no colon follows, find(':') returns npos and find('"', npos) returns npos too, so the
        // loop stops.
        size_t i = json.find('"', json.find(':', at + key.size()));
        if (i == std::string::npos) {
            break;
        }
        std::string value;
        for (++i; i < json.size() && json[i] != '"'; ++i) {
            if (json[i] != '\\' || i + 1 >= json.size()) {
                value.push_back(json[i]);
                continue;
            }
            const char escaped = json[++i];
            unsigned code = 0;
            // i + 4 < size ensures four characters follow the 'u', and from_chars must consume all
            // four; otherwise the 'u' is copied as is.
            if (escaped == 'u' && i + 4 < json.size() &&
                std::from_chars(json.data() + i + 1, json.data() + i + 5, code, 16).ptr == json.data() + i + 5) {
                AppendUtf8(value, code);
                i += 4;
            } else {
                value.push_back(escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped);
            }
        }
        titles.push_back(value);
    }
    return titles;
}
