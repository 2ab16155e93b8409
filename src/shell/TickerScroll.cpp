#include "shell/TickerScroll.h"

TickerScroll::Frame TickerScroll::Step(int length, int fits) {
    if (fits >= length) return {};
    // A rebuild may have left the position beyond a shorter text: start again from its beginning.
    if (m_nScroll >= length) m_nScroll = 0;
    const Frame frame{m_nScroll, length - m_nScroll < fits};
    if (++m_nScroll >= length) m_nScroll = 0;
    return frame;
}
