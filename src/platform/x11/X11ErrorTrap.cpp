/*
 * Installs one Xlib error handler for a thread-local stack of traps. Each trap pushes itself when
 * built and, when destroyed, pops itself and restores the handler it replaced, so traps must end
 * in reverse order. HandleError gives an error to the innermost trap of the same connection, and
 * otherwise to the handler that was in place before the outermost trap.
 */
#include "platform/x11/X11ErrorTrap.h"

#include <X11/Xlib.h>

namespace {

using Handler = int (*)(Display*, XErrorEvent*);

thread_local X11ErrorTrap* t_innermost = nullptr;
thread_local Handler t_original = nullptr;

int HandleError(Display* display, XErrorEvent* event) {
    if (X11ErrorTrap::Record(display, event->error_code)) {
        return 0;
    }
    return t_original && t_original != HandleError ? t_original(display, event) : 0;
}

}  // namespace

X11ErrorTrap::X11ErrorTrap(_XDisplay* display) : m_display(display), m_outer(t_innermost) {
    const Handler previous = XSetErrorHandler(HandleError);
    m_previousHandler = reinterpret_cast<void*>(previous);
    if (!m_outer) {
        t_original = previous;
    }
    t_innermost = this;
}

X11ErrorTrap::~X11ErrorTrap() {
    t_innermost = m_outer;
    if (!m_outer) {
        t_original = nullptr;
    }
    XSetErrorHandler(reinterpret_cast<Handler>(m_previousHandler));
}

bool X11ErrorTrap::SyncFailed() {
    XSync(m_display, False);
    const bool failed = m_errorCode != 0;
    m_errorCode = 0;
    return failed;
}

bool X11ErrorTrap::Record(_XDisplay* display, int errorCode) {
    for (X11ErrorTrap* trap = t_innermost; trap; trap = trap->m_outer) {
        if (trap->m_display == display) {
            trap->m_errorCode = errorCode;
            return true;
        }
    }
    return false;
}
