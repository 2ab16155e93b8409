/*
 * Winsock versions of the test server's socket helpers, with the same names and signatures as the
 * POSIX header so callers compile on either platform.
 */
#pragma once

#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstdlib>
#include <string>

// The few socket calls the test server needs, as Winsock spells them.
namespace sockets {

using Socket = SOCKET;
inline constexpr Socket kNone = INVALID_SOCKET;

inline bool Start() {
    // The function-local static runs WSAStartup once, on the first call, and every later call
    // returns that stored result.
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}
inline Socket Open() {
    return ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
}
inline Socket Accept(Socket listening) {
    return ::accept(listening, nullptr, nullptr);
}
inline void Close(Socket s) {
    if (s != kNone) ::closesocket(s);
}
inline long Send(Socket s, const char* data, std::size_t size) {
    // Winsock takes lengths as int, hence the casts.
    return ::send(s, data, static_cast<int>(size), 0);
}
inline long Receive(Socket s, char* data, std::size_t size) {
    return ::recv(s, data, static_cast<int>(size), 0);
}
inline bool Readable(Socket s, int timeoutMs) {
    WSAPOLLFD p{s, POLLRDNORM, 0};
    return WSAPoll(&p, 1, timeoutMs) > 0;
}
inline void UnsetEnv(const char* name) {
    // With the MSVC runtime, assigning an empty value through _putenv removes the variable.
    _putenv((std::string(name) + "=").c_str());
}

}  // namespace sockets
