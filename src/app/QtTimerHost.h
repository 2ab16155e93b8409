#pragma once

#include <QTimer>
#include <map>
#include <memory>

#include "platform/TimerHost.h"

// Numbered timers on the Qt event loop: one QTimer per id, kept for the host's life so that a
// handler may kill or re-arm its own timer. A due timer fires from the event loop, and also from a
// nested pump inside another handler, as WM_TIMER does.
class QtTimerHost : public TimerHost {
public:
    QtTimerHost() = default;
    ~QtTimerHost() override;
    QtTimerHost(const QtTimerHost&) = delete;
    QtTimerHost& operator=(const QtTimerHost&) = delete;

    void SetHandler(Handler handler) override { m_handler = std::move(handler); }
    void SetTimer(int id, uint32_t ms) override;
    void KillTimer(int id) override;
    bool IsArmed(int id) const override;
    void PumpMessages() override;
    bool WaitMessages(uint32_t ms) override;

private:
    Handler m_handler;
    std::map<int, std::unique_ptr<QTimer>> m_timers;
};
