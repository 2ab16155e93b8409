#pragma once

#include <sys/types.h>

#include <string>

// A private X server for tests and benchmarks: Xvfb on a display number it picks itself, and
// optionally openbox as the window manager. Both are started as children that die with this
// process (even when it crashes) and are killed by pid when the object goes.
class XServer {
public:
    XServer(bool withWindowManager, int width = 1024, int height = 768, int depth = 24);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool Ok() const { return m_error.empty(); }
    // Why the server is not usable; starts with "Xvfb is not installed" when it is missing.
    const std::string& Error() const { return m_error; }
    const std::string& DisplayName() const { return m_displayName; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    static bool XvfbInstalled();

    // Asks the window manager to move a top-level client window (its frame's top-left to x, y), as a
    // user dragging it would; false when the display cannot be reached.
    bool MoveWindow(unsigned long window, int x, int y) const;
    // Replaces the resource database programs read at their start (what xrdb loads), e.g.
    // "Xft.dpi:\t144\n"; the server keeps it while it runs.
    bool SetResources(const std::string& text) const;
    // A window's own area on the screen, without the window manager's frame; false when it is gone.
    bool ClientArea(unsigned long window, int* x, int* y, int* width, int* height) const;

private:
    bool StartXvfb();
    bool StartWindowManager();
    void Stop();

    int m_width;
    int m_height;
    int m_depth;
    pid_t m_xvfb = -1;
    pid_t m_windowManager = -1;
    std::string m_displayName;
    std::string m_configDir;
    std::string m_error;
};
