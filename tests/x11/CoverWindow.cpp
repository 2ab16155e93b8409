#include "CoverWindow.h"

#include <X11/Xlib.h>

CoverWindow::CoverWindow(const std::string& displayName, int x, int y, int width, int height) {
    m_display = XOpenDisplay(displayName.c_str());
    if (!m_display) {
        return;
    }
    const int screen = DefaultScreen(m_display);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(m_display, screen);
    m_window = XCreateWindow(m_display, RootWindow(m_display, screen), x, y, static_cast<unsigned>(width),
                             static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                             CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(m_display, m_window);
    XSync(m_display, False);
}

CoverWindow::~CoverWindow() {
    if (!m_display) {
        return;
    }
    if (m_window) {
        XDestroyWindow(m_display, m_window);
    }
    XSync(m_display, False);
    XCloseDisplay(m_display);
}
