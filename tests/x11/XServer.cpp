/*
 * Starts a private Xvfb server on a display number that Xvfb reports through a pipe, can add
 * openbox on it with a generated config, and shuts both down again. The constructor calls
 * StartXvfb and then StartWindowManager, and calls Stop after the first failure, so m_error stays
 * set and Ok() reports false. The destructor calls Stop again, which does nothing the second time
 * because Kill resets each pid to -1 and the config folder name is cleared. Each display helper
 * opens its own connection to m_displayName and closes it before returning.
 */
#include "XServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace {

// Splits PATH on ':' and returns the first dir/name that is executable, or an empty string if
// there is none; an unset PATH falls back to "/usr/bin:/bin". For example, PATH "/a:/b" checks
// "/a/Xvfb" and then "/b/Xvfb". Because the loop runs while start <= size, an empty entry such as
// a trailing ':' is still checked, as "/Xvfb".
std::string FindProgram(const char* name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) {
            end = dirs.size();
        }
        const std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        start = end + 1;
    }
    return {};
}

// Forks and execs; the child gets SIGKILL when this process dies, keeps keepFd open and has its
// output silenced.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, int keepFd) {
    std::vector<char*> argv;
    for (const auto& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    // Taken before fork so the child can tell whether its parent died before the death signal was
    // armed.
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0) {
        return pid;
    }
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent ended between fork and prctl, no SIGKILL would ever arrive, so the child
    // leaves at once.
    if (getppid() != parent) {
        _exit(127);
    }
    const int devnull = open("/dev/null", O_RDWR);
    if (devnull >= 0) {
        dup2(devnull, STDIN_FILENO);
        dup2(devnull, STDOUT_FILENO);
        dup2(devnull, STDERR_FILENO);
    }
    // Leaves the child holding only the three standard streams and keepFd; descriptors at 1024 or
    // above are not closed.
    for (int fd = 3; fd < 1024; ++fd) {
        if (fd != keepFd) {
            close(fd);
        }
    }
    // putenv keeps pointers into the child's copy of env, which stays alive until execv replaces
    // the process image.
    for (const auto& e : env) {
        putenv(const_cast<char*>(e.c_str()));
    }
    // execv does no PATH search, so args[0] must be a full path, which callers get from
    // FindProgram.
    execv(argv[0], argv.data());
    _exit(127);
}

// Sends SIGTERM and polls up to 200 times at 10 ms (about 2 s) for the child to exit, then sends
// SIGKILL and waits without a limit. Setting pid to -1 makes later calls return at once.
void Kill(pid_t& pid) {
    if (pid <= 0) {
        return;
    }
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

constexpr const char* kOpenboxConfig = R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <placement><policy>Smart</policy></placement>
  <desktops><number>1</number></desktops>
  <keyboard></keyboard>
  <mouse></mouse>
</openbox_config>
)";

}  // namespace

bool XServer::XvfbInstalled() {
    return !FindProgram("Xvfb").empty();
}

XServer::XServer(bool withWindowManager, int width, int height, int depth)
    : m_width(width), m_height(height), m_depth(depth) {
    if (!StartXvfb()) {
        Stop();
        return;
    }
    if (withWindowManager && !StartWindowManager()) {
        Stop();
    }
}

XServer::~XServer() {
    Stop();
}

bool XServer::StartXvfb() {
    const std::string xvfb = FindProgram("Xvfb");
    if (xvfb.empty()) {
        m_error = "Xvfb is not installed (package xvfb)";
        return false;
    }
    int fds[2];
    // Both ends start close-on-exec so that neither leaks into other spawned children.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        m_error = "pipe failed";
        return false;
    }
    // Only the write end crosses the exec.
    fcntl(fds[1], F_SETFD, 0);
    const std::string screen = std::to_string(m_width) + "x" + std::to_string(m_height) + "x" + std::to_string(m_depth);
    m_xvfb = Spawn(
        {xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp", "-br", "-noreset"}, {},
        fds[1]);
    // Once the parent's copy of the write end is closed, read returns 0 when Xvfb exits, which
    // ends the loop early instead of waiting out the 15 s.
    close(fds[1]);
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    // Stops at the first newline, at EOF or a read error, or after 15 s, polling in 100 ms slices.
    while (std::chrono::steady_clock::now() < deadline && number.find('\n') == std::string::npos) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) > 0) {
            char buffer[32];
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            number.append(buffer, static_cast<size_t>(n));
        }
    }
    close(fds[0]);
    if (number.empty() || number.find('\n') == std::string::npos) {
        m_error = "Xvfb did not report a display number";
        return false;
    }
    // Keeps the text before the newline; for example "5\n" becomes ":5".
    m_displayName.assign(1, ':');
    m_displayName.append(number, 0, number.find('\n'));
    return true;
}

// Waits in two phases that share one 15 s deadline: first for openbox to set
// _NET_SUPPORTING_WM_CHECK on the root window, then for a probe window to be managed by it.
bool XServer::StartWindowManager() {
    const std::string openbox = FindProgram("openbox");
    if (openbox.empty()) {
        m_error = "openbox is not installed (package openbox)";
        return false;
    }
    char dirTemplate[] = "/tmp/wenzo-openbox-XXXXXX";
    if (!mkdtemp(dirTemplate)) {
        m_error = "cannot make a temporary folder";
        return false;
    }
    // Stored before anything else can fail, so that Stop removes the folder whatever happens
    // afterwards.
    m_configDir = dirTemplate;
    const std::string config = m_configDir + "/rc.xml";
    std::ofstream(config) << kOpenboxConfig;
    // Pointing HOME and XDG_CONFIG_HOME at the temporary folder keeps openbox from reading the
    // user's own settings.
    m_windowManager = Spawn({openbox, "--sm-disable", "--config-file", config},
                            {"DISPLAY=" + m_displayName, "XDG_CONFIG_HOME=" + m_configDir, "HOME=" + m_configDir}, -1);
    Display* display = XOpenDisplay(m_displayName.c_str());
    if (!display) {
        m_error = "cannot connect to " + m_displayName;
        return false;
    }
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    bool ready = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!ready && std::chrono::steady_clock::now() < deadline) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        // Asks for one WINDOW-typed item; a count of 1 means openbox has published its check
        // window.
        if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                               &count, &remaining, &data) == Success &&
            data && count == 1) {
            ready = true;
        }
        if (data) {
            XFree(data);
        }
        if (!ready) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // The check window appears early in openbox's start-up; it is ready once it manages a window.
    if (ready) {
        const Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
        XMapWindow(display, probe);
        XSync(display, False);
        const Atom wmState = XInternAtom(display, "WM_STATE", False);
        ready = false;
        int attempts = 0;
        while (!ready && std::chrono::steady_clock::now() < deadline) {
            Atom type = 0;
            int format = 0;
            unsigned long count = 0;
            unsigned long remaining = 0;
            unsigned char* data = nullptr;
            XWindowAttributes attributes{};
            // WM_STATE appears on a client only after the window manager takes it over; it also
            // has to be viewable, which means mapped and framed.
            ready = XGetWindowProperty(display, probe, wmState, 0, 2, False, wmState, &type, &format, &count,
                                       &remaining, &data) == Success &&
                    data && XGetWindowAttributes(display, probe, &attributes) && attributes.map_state == IsViewable;
            if (data) {
                XFree(data);
            }
            if (!ready) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                // A map request that reaches openbox while it is still starting can be dropped.
                if (++attempts % 25 == 0) {
                    XUnmapWindow(display, probe);
                    XMapWindow(display, probe);
                    XSync(display, False);
                }
            }
        }
        XDestroyWindow(display, probe);
        XSync(display, False);
    }
    XCloseDisplay(display);
    if (!ready) {
        int status = 0;
        // A WNOHANG wait tells a crashed openbox apart from a slow one; status holds the raw wait
        // status.
        const bool exited = waitpid(m_windowManager, &status, WNOHANG) == m_windowManager;
        m_error = exited ? "openbox ended during start-up (status " + std::to_string(status) + ")"
                         : "openbox did not manage a window within 15 s";
    }
    return ready;
}

void XServer::Stop() {
    Kill(m_windowManager);
    Kill(m_xvfb);
    if (!m_configDir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_configDir, ignored);
        m_configDir.clear();
    }
}

// Replaces the root window's RESOURCE_MANAGER property with text as 8-bit STRING data; XSync makes
// the server process the change before the connection closes.
bool XServer::SetResources(const std::string& text) const {
    Display* display = XOpenDisplay(m_displayName.c_str());
    if (!display) {
        return false;
    }
    XChangeProperty(display, DefaultRootWindow(display), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

// The size comes from the window's attributes, and the position comes from translating the
// window's origin (0, 0) into root coordinates, so the window manager's frame is excluded.
bool XServer::ClientArea(unsigned long window, int* x, int* y, int* width, int* height) const {
    Display* display = XOpenDisplay(m_displayName.c_str());
    if (!display) {
        return false;
    }
    // A window gone meanwhile is an answer, not the end of the test program.
    const auto oldHandler = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    XWindowAttributes attributes{};
    Window child = 0;
    const bool ok = XGetWindowAttributes(display, window, &attributes) != 0 &&
                    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, x, y, &child) != 0;
    *width = attributes.width;
    *height = attributes.height;
    // The sync runs before the old handler is restored, so that any error replies to the requests
    // above reach the ignoring handler.
    XSync(display, False);
    XSetErrorHandler(oldHandler);
    XCloseDisplay(display);
    return ok;
}

// Returns true whenever the display opens, even if the window does not exist. Under a window
// manager the move becomes a configure request that the manager carries out.
bool XServer::MoveWindow(unsigned long window, int x, int y) const {
    Display* display = XOpenDisplay(m_displayName.c_str());
    if (!display) {
        return false;
    }
    XMoveWindow(display, window, x, y);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}
