/*
 * Turns clicks and pointer moves given in window coordinates into absolute mouse records sent
 * through the platform. ClickAt and ClickInRect both end in Click, which maps the button for
 * swapped buttons, moves the pointer in, sends down and up, and may move the pointer back.
 * MoveCursorTo shares that move-and-restore path without clicking. Every move goes through
 * MoveMouseAbsolute and Normalise.
 */
#include "screen/Input.h"

#include <cstdlib>
#include <optional>

#include "platform/TimerHost.h"
#include "screen/WindowDiscovery.h"

namespace {

struct ButtonFlags {
    uint32_t down;
    uint32_t up;
};

constexpr ButtonFlags kButtonFlags[] = {
    {InputFlags::kMouseLeftDown, InputFlags::kMouseLeftUp},
    {InputFlags::kMouseRightDown, InputFlags::kMouseRightUp},
    {InputFlags::kMouseMiddleDown, InputFlags::kMouseMiddleUp},
};

// Scales so pixel extent - 1 lands on 65535: with extent 1920, x 960 gives 32784 after truncation;
// an extent under 2 gives 0, avoiding division by zero.
int32_t Normalise(int value, int extent) {
    if (extent < 2) {
        return 0;
    }
    return static_cast<int32_t>((65535.0 / (extent - 1)) * value);
}

void SendMouse(uint32_t flags) {
    CurrentPlatform().SendInput({InputRecord::Mouse(flags)});
}

// Moves the pointer to a point of the window, noting first where it was when asked to. False,
// sending nothing, when the window is gone, also when it goes before its rectangle is read.
bool MovePointerInto(WindowHandle window, int x, int y, Point* saved) {
    Platform& platform = CurrentPlatform();
    if (!platform.IsWindow(window)) {
        return false;
    }
    if (saved) {
        *saved = platform.CursorPos();
    }
    const std::optional<Point> screen = WindowToScreen(window, {x, y});
    if (!screen) {
        return false;
    }
    MoveMouseAbsolute(screen->x, screen->y);
    return true;
}

bool Click(WindowHandle window, int x, int y, int button, bool restore, bool doubleClick, uint32_t delayBeforeRestore,
           uint32_t delayBeforeClick) {
    Platform& platform = CurrentPlatform();
    // Checked before anything is sent, which keeps the kButtonFlags index in range.
    if (button < 0 || button > 2) {
        return false;
    }
    // With swapped buttons the primary button is the raw right button, so 0 and 1 trade places;
    // the middle button never does.
    if (button != 2 && platform.ButtonsSwapped()) {
        button = button == 0 ? 1 : 0;
    }
    Point saved;
    if (!MovePointerInto(window, x, y, restore ? &saved : nullptr)) {
        return false;
    }
    platform.Sleep(delayBeforeClick);
    const ButtonFlags flags = kButtonFlags[button];
    // Runs once for a click; a double click runs again after 10 ms, clearing the flag so the loop
    // ends.
    while (true) {
        SendMouse(flags.down);
        // The button stays down 8 to 15 ms.
        platform.Sleep(8 + static_cast<uint32_t>(std::rand() % 8));
        SendMouse(flags.up);
        if (!doubleClick) {
            break;
        }
        platform.Sleep(10);
        doubleClick = false;
    }
    // saved was read before the move, so the pointer goes back to where the user had it.
    if (restore) {
        platform.Sleep(delayBeforeRestore);
        MoveMouseAbsolute(saved.x, saved.y);
    }
    return true;
}

}  // namespace

void MoveMouseAbsolute(int x, int y) {
    const Size screen = CurrentPlatform().ScreenSize();
    CurrentPlatform().SendInput({InputRecord::Mouse(InputFlags::kMouseMove | InputFlags::kMouseAbsolute,
                                                    Normalise(x, screen.width), Normalise(y, screen.height))});
}

bool ClickAt(WindowHandle window, int x, int y, int button, bool restore, bool doubleClick, uint32_t delayBeforeRestore,
             uint32_t delayBeforeClick) {
    return Click(window, x, y, button, restore, doubleClick, delayBeforeRestore, delayBeforeClick);
}

bool ClickInRect(WindowHandle window, int x1, int y1, int x2, int y2, int button, bool restore, bool doubleClick,
                 uint32_t delayBeforeRestore, uint32_t delayBeforeClick) {
    // An empty rectangle (the unset marker region is one) has no point to click.
    if (x2 <= x1 || y2 <= y1) {
        return false;
    }
    // With x1 10 and x2 14 the offset is rand % 4, so x is 10..13.
    const int x = x1 + std::rand() % (x2 - x1);
    const int y = y1 + std::rand() % (y2 - y1);
    return Click(window, x, y, button, restore, doubleClick, delayBeforeRestore, delayBeforeClick);
}

bool MoveCursorTo(WindowHandle window, int x, int y, bool restore, uint32_t delay) {
    Point saved;
    if (!MovePointerInto(window, x, y, restore ? &saved : nullptr)) {
        return false;
    }
    if (restore) {
        CurrentPlatform().Sleep(delay);
        MoveMouseAbsolute(saved.x, saved.y);
    }
    return true;
}

void PumpMessages() {
    CurrentTimerHost().PumpMessages();
}

void WaitPumping(uint32_t ms) {
    Platform& platform = CurrentPlatform();
    TimerHost& host = CurrentTimerHost();
    const uint32_t start = platform.TickCount();
    // Unsigned subtraction keeps the elapsed time right across a tick-counter wrap.
    while (platform.TickCount() - start < ms) {
        PumpMessages();
        // A host that can sleep until its next event spares the thread a wake-up every millisecond.
        const uint32_t elapsed = platform.TickCount() - start;
        // Sleeps 1 ms when time is up or the host cannot wait, so the loop still ends on the
        // clock.
        if (elapsed >= ms || !host.WaitMessages(ms - elapsed)) {
            platform.Sleep(1);
        }
    }
}
