#pragma once

#include <memory>

// Owner of memory that Xlib hands out and wants back through XFree.
struct X11Free {
    void operator()(void* memory) const;
};

template <typename T>
using X11Ptr = std::unique_ptr<T, X11Free>;
