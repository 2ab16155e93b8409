#pragma once

#include <span>

#include "platform/x11/X11Free.h"

struct _XDisplay;

// One XQueryTree answer: a window's root, parent and children (bottom first, as the server
// stacks them). Ok() is false when the window is gone; the lists are then empty.
class X11ChildList {
public:
    X11ChildList(_XDisplay* display, unsigned long window);

    bool Ok() const { return m_ok; }
    unsigned long Root() const { return m_root; }
    unsigned long Parent() const { return m_parent; }
    std::span<const unsigned long> Children() const { return {m_children.get(), m_count}; }

private:
    bool m_ok = false;
    unsigned long m_root = 0;
    unsigned long m_parent = 0;
    X11Ptr<unsigned long> m_children;
    unsigned m_count = 0;
};
