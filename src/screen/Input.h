#pragma once

#include <cstdint>

#include "platform/Platform.h"

// Synthetic input into a window, in its window coordinates (pixels from the top-left corner of its
// outer rectangle), through the platform's SendInput. Mouse buttons: 0 left, 1 right, 2 middle;
// buttons 0 and 1 follow the user's swapped-buttons setting, so 0 is always the primary button.
// The sleeps here do not service the message queue; WaitPumping does.

// Moves the pointer to a screen position with one absolute move (0..65535 over the primary screen).
void MoveMouseAbsolute(int x, int y);

// One click (or double click) at a point. False, sending nothing, when the window is gone (also when
// it goes before its rectangle is read) or the button is not 0..2.
bool ClickAt(WindowHandle window, int x, int y, int button, bool restore, bool doubleClick, uint32_t delayBeforeRestore,
             uint32_t delayBeforeClick);

// One click at a pseudo-random point with x1 <= x < x2, y1 <= y < y2. False, sending nothing, for an
// empty rectangle (zero or negative width or height) or a vanished window.
bool ClickInRect(WindowHandle window, int x1, int y1, int x2, int y2, int button, bool restore, bool doubleClick,
                 uint32_t delayBeforeRestore, uint32_t delayBeforeClick);

// Moves the pointer to a point and, with restore, back to where it was after the delay. False,
// sending nothing, when the window is gone.
bool MoveCursorTo(WindowHandle window, int x, int y, bool restore, uint32_t delay);

// Dispatches everything waiting for the user-interface thread (timers, toolkit events).
void PumpMessages();

// Waits ms milliseconds on the platform's clock while servicing the message queue.
void WaitPumping(uint32_t ms);
