#pragma once

#include <cstdint>
#include <functional>

// Numbered timers and the message pump of the main window, as SetTimer, KillTimer and a
// PeekMessage loop provide them. The program uses a Qt-backed host; tests use a virtual-time host
// that shares the simulated desktop's clock, so an hour of auto-play runs in milliseconds.
class TimerHost {
public:
    using Handler = std::function<void(int id)>;

    virtual ~TimerHost() = default;

    // Receives every timer that falls due, by id (the window's timer handler).
    virtual void SetHandler(Handler handler) = 0;
    // Arms timer id to fire every ms milliseconds; arming an armed id restarts it.
    virtual void SetTimer(int id, uint32_t ms) = 0;
    virtual void KillTimer(int id) = 0;
    virtual bool IsArmed(int id) const = 0;
    // Dispatches everything that is waiting: due timers and the toolkit's pending events. Handlers
    // may pump again from inside (a serviced wait), as a Windows message loop allows.
    virtual void PumpMessages() = 0;
    // Dispatches whatever arrives during the next ms milliseconds, sleeping in between, and returns
    // true once they are over; false at once when the host cannot wait that way (the caller then
    // pumps and sleeps in short steps).
    virtual bool WaitMessages(uint32_t ms) {
        (void)ms;
        return false;
    }
};

// The process-wide host the main window's timers and the serviced waits go through.
TimerHost& CurrentTimerHost();
void SetCurrentTimerHost(TimerHost* host);
