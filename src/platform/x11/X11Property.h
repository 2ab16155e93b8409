#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "platform/x11/X11Free.h"

struct _XDisplay;

// One XGetWindowProperty answer, freed when it goes. The items are read only when the property
// has the requested type (any type with kAnyType) and the expected item size.
class X11Property {
public:
    static constexpr unsigned long kAnyType = 0;
    // In 32-bit units; no sane title or window list is longer.
    static constexpr long kMaxLength = 1 << 20;

    X11Property(_XDisplay* display, unsigned long window, unsigned long property, unsigned long type,
                long maxLength = kMaxLength);

    // The property is set on the window (in whatever type).
    bool Exists() const { return m_type != 0; }
    // 32-bit items, which Xlib hands over as longs; empty for any other format.
    std::span<const unsigned long> Longs() const;
    // 8-bit items; nothing for any other format.
    std::optional<std::string_view> Bytes() const;

private:
    unsigned long m_type = 0;
    int m_format = 0;
    unsigned long m_count = 0;
    X11Ptr<unsigned char> m_data;
};
