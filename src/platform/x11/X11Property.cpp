/*
 * Wraps one XGetWindowProperty read. The constructor keeps the returned buffer for freeing and
 * records type, format and count only on a successful read of the requested type. Longs and Bytes
 * then view that buffer by the recorded format.
 */
#include "platform/x11/X11Property.h"

#include <X11/Xlib.h>

X11Property::X11Property(_XDisplay* display, unsigned long window, unsigned long property, unsigned long type,
                         long maxLength) {
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // A zero window skips the server request and counts as a failed read.
    const bool ok = window != 0 && XGetWindowProperty(display, window, property, 0, maxLength, False, type, &actualType,
                                                      &format, &count, &remaining, &data) == Success;
    // Taken before any early return, so whatever buffer came back is freed with this object.
    m_data.reset(data);
    // With a type asked for, a property of another type comes back without its items.
    if (!ok || (type != kAnyType && actualType != type)) {
        // A failed read leaves Exists false; a type mismatch keeps the actual type, so Exists is
        // true while Longs and Bytes stay empty.
        m_type = ok ? actualType : 0;
        return;
    }
    m_type = actualType;
    m_format = data ? format : 0;
    m_count = data ? count : 0;
}

std::span<const unsigned long> X11Property::Longs() const {
    if (m_format != 32) {
        return {};
    }
    return {reinterpret_cast<const unsigned long*>(m_data.get()), m_count};
}

std::optional<std::string_view> X11Property::Bytes() const {
    if (m_format != 8) {
        return std::nullopt;
    }
    return std::string_view(reinterpret_cast<const char*>(m_data.get()), m_count);
}
