#pragma once

#include <string>

struct _XDisplay;

// A plain black window laid over part of the screen, outside the window manager's care (no frame,
// no focus, not in the window list), as another program's pop-up would cover what is below it.
// It goes when the object goes.
class CoverWindow {
public:
    CoverWindow(const std::string& displayName, int x, int y, int width, int height);
    ~CoverWindow();
    CoverWindow(const CoverWindow&) = delete;
    CoverWindow& operator=(const CoverWindow&) = delete;

    bool Ok() const { return m_window != 0; }

private:
    _XDisplay* m_display = nullptr;
    unsigned long m_window = 0;
};
