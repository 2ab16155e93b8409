/*
 * Runs one XQueryTree at construction and keeps its answer. The child array is freed through
 * X11Ptr, and a zero or failed window leaves zero children.
 */
#include "platform/x11/X11ChildList.h"

#include <X11/Xlib.h>

X11ChildList::X11ChildList(_XDisplay* display, unsigned long window) {
    Window* children = nullptr;
    unsigned count = 0;
    m_ok = window != 0 && XQueryTree(display, window, &m_root, &m_parent, &children, &count) != 0;
    m_children.reset(children);
    m_count = m_ok && children ? count : 0;
}
