#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "platform/TimerHost.h"

// Numbered timers on the platform's clock (CurrentPlatform().TickCount()), for tests on the
// simulated desktop: RunFor and RunUntil move the clock on through the platform's Sleep from one
// due time to the next, so long stretches of play run in no real time.
//
// A pump fires each due timer once, earliest due first and then by id, as a Windows queue posts
// WM_TIMER: an overdue timer fires once, however many periods it missed. Its next due time is set
// before its handler runs, so a handler may pump again from inside.
class VirtualTimerHost : public TimerHost {
public:
    VirtualTimerHost() = default;
    ~VirtualTimerHost() override = default;

    void SetHandler(Handler handler) override { m_handler = std::move(handler); }
    void SetTimer(int id, uint32_t ms) override;
    void KillTimer(int id) override;
    bool IsArmed(int id) const override { return m_timers.contains(id); }
    void PumpMessages() override;

    // Runs after the due timers on every pump; a test with real widgets pumps the toolkit here.
    void SetExtraPump(std::function<void()> pump) { m_extraPump = std::move(pump); }

    // Advances the clock by ms (or up to tick), firing every timer on its due time on the way.
    void RunFor(uint32_t ms);
    void RunUntil(uint32_t tick);

    // Period of an armed timer; 0 when not armed.
    uint32_t Period(int id) const;
    // Due time of an armed timer, or of the earliest one.
    std::optional<uint32_t> DueTime(int id) const;
    std::optional<uint32_t> NextDueTime() const;

private:
    struct Timer {
        uint32_t period = 0;
        uint32_t due = 0;
    };

    // Earliest due timer not yet fired in this pump; 0 when none is due at now.
    std::optional<int> NextDueId(uint32_t now, const std::set<int>& fired) const;

    Handler m_handler;
    std::function<void()> m_extraPump;
    std::map<int, Timer> m_timers;
};
