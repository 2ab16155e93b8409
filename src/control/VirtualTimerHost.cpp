#include "control/VirtualTimerHost.h"

#include <algorithm>

#include "platform/Platform.h"

namespace {

// Tick counts wrap after 49 days; compare them by their signed difference.
bool IsAtOrBefore(uint32_t a, uint32_t b) {
    return static_cast<int32_t>(a - b) <= 0;
}

}  // namespace

void VirtualTimerHost::SetTimer(int id, uint32_t ms) {
    // Windows raises periods below 10 ms to 10 ms; at least 1 keeps a pump from spinning.
    const uint32_t period = std::max<uint32_t>(ms, 1);
    m_timers[id] = Timer{period, CurrentPlatform().TickCount() + period};
}

void VirtualTimerHost::KillTimer(int id) {
    m_timers.erase(id);
}

uint32_t VirtualTimerHost::Period(int id) const {
    const auto it = m_timers.find(id);
    return it == m_timers.end() ? 0 : it->second.period;
}

std::optional<uint32_t> VirtualTimerHost::DueTime(int id) const {
    const auto it = m_timers.find(id);
    if (it == m_timers.end()) {
        return std::nullopt;
    }
    return it->second.due;
}

std::optional<uint32_t> VirtualTimerHost::NextDueTime() const {
    std::optional<uint32_t> next;
    for (const auto& [id, timer] : m_timers) {
        if (!next || !IsAtOrBefore(*next, timer.due)) {
            next = timer.due;
        }
    }
    return next;
}

std::optional<int> VirtualTimerHost::NextDueId(uint32_t now, const std::set<int>& fired) const {
    std::optional<int> best;
    uint32_t bestDue = 0;
    for (const auto& [id, timer] : m_timers) {
        if (fired.contains(id) || !IsAtOrBefore(timer.due, now)) {
            continue;
        }
        // Ids come in ascending order, so a tie keeps the lower id.
        if (!best || !IsAtOrBefore(bestDue, timer.due)) {
            best = id;
            bestDue = timer.due;
        }
    }
    return best;
}

void VirtualTimerHost::PumpMessages() {
    // Each timer fires at most once per pump, so a handler that sleeps cannot keep one pump going.
    std::set<int> fired;
    while (true) {
        const uint32_t now = CurrentPlatform().TickCount();
        const std::optional<int> id = NextDueId(now, fired);
        if (!id) {
            break;
        }
        fired.insert(*id);
        Timer& timer = m_timers[*id];
        timer.due = now + timer.period;
        if (m_handler) {
            m_handler(*id);
        }
    }
    if (m_extraPump) {
        m_extraPump();
    }
}

void VirtualTimerHost::RunFor(uint32_t ms) {
    RunUntil(CurrentPlatform().TickCount() + ms);
}

void VirtualTimerHost::RunUntil(uint32_t tick) {
    Platform& platform = CurrentPlatform();
    while (true) {
        const uint32_t now = platform.TickCount();
        const std::optional<uint32_t> next = NextDueTime();
        if (!next || !IsAtOrBefore(*next, tick)) {
            if (!IsAtOrBefore(tick, now)) {
                platform.Sleep(tick - now);
            }
            PumpMessages();
            return;
        }
        if (!IsAtOrBefore(*next, now)) {
            platform.Sleep(*next - now);
        }
        PumpMessages();
        if (IsAtOrBefore(tick, platform.TickCount())) {
            return;
        }
    }
}
