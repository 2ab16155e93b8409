#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

// The few socket calls the test server needs, as the system spells them.
namespace sockets {

using Socket = int;
inline constexpr Socket kNone = -1;

inline bool Start() {
    return true;
}
inline Socket Open() {
    return ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
}
inline Socket Accept(Socket listening) {
    return ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
}
inline void Close(Socket s) {
    if (s != kNone) ::close(s);
}
inline long Send(Socket s, const char* data, std::size_t size) {
    return ::send(s, data, size, MSG_NOSIGNAL);
}
inline long Receive(Socket s, char* data, std::size_t size) {
    return ::recv(s, data, size, 0);
}
// True when the socket has something to read (or was closed) within the time.
inline bool Readable(Socket s, int timeoutMs) {
    pollfd p{s, POLLIN, 0};
    return ::poll(&p, 1, timeoutMs) > 0;
}
inline void UnsetEnv(const char* name) {
    ::unsetenv(name);
}

}  // namespace sockets
