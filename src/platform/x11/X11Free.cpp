/*
 * Gives memory back to Xlib, skipping null so that an empty X11Ptr can be destroyed.
 */
#include "platform/x11/X11Free.h"

#include <X11/Xlib.h>

void X11Free::operator()(void* memory) const {
    if (memory) {
        XFree(memory);
    }
}
