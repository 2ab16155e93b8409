/*
 * Checks VirtualTimerHost, which runs periodic timers on the simulated desktop's clock. SetTimer
 * arms an id with a period, and RunFor advances the clock and fires each due timer through one
 * handler. PumpMessages fires whatever is due at the current tick. The fixture's handler logs each
 * id with the ticks since start and then calls onFire, so a test can act inside the handler: kill
 * a timer, pump again or read DueTime. Also covered are restarting, overdue timers, the extra pump
 * and a wrapping clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "control/VirtualTimerHost.h"
#include "platform/sim/SimDesktop.h"

namespace {

// A simulated desktop as the process-wide platform, and a host whose handler logs (id, tick).
class VirtualTimers : public testing::Test {
protected:
    void SetUp() override {
        SetCurrentPlatform(&desktop);
        start = desktop.TickCount();
        host.SetHandler([this](int id) {
            fired.emplace_back(id, desktop.TickCount() - start);
            if (onFire) {
                onFire(id);
            }
        });
    }
    void TearDown() override { SetCurrentPlatform(nullptr); }

    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (const auto& f : fired) {
            ids.push_back(f.first);
        }
        return ids;
    }

    SimDesktop desktop;
    VirtualTimerHost host;
    uint32_t start = 0;
    std::vector<std::pair<int, uint32_t>> fired;  // id, ticks since start
    std::function<void(int)> onFire;
};

using Fires = std::vector<std::pair<int, uint32_t>>;

TEST_F(VirtualTimers, ATimerFiresOnEachDueTimeWhileTheClockRuns) {
    host.SetTimer(104, 500);
    // Nothing at 499; then 1101 more ticks reach 1600, firing at 500, 1000 and 1500.
    host.RunFor(499);
    EXPECT_TRUE(fired.empty());
    host.RunFor(1101);
    EXPECT_EQ(fired, (Fires{{104, 500}, {104, 1000}, {104, 1500}}));
    EXPECT_EQ(desktop.TickCount() - start, 1600u);
}

TEST_F(VirtualTimers, ArmingAnArmedIdRestartsItsPeriod) {
    host.SetTimer(104, 500);
    host.RunFor(300);
    // Rearming at 300 moves the next due time to 800, not 500.
    host.SetTimer(104, 500);
    host.RunFor(700);
    EXPECT_EQ(fired, (Fires{{104, 800}}));
    // Rearming with a new period at 1000 makes the next fire 1060.
    host.SetTimer(104, 60);
    host.RunFor(60);
    EXPECT_EQ(fired.back(), (std::pair<int, uint32_t>{104, 1060}));
}

TEST_F(VirtualTimers, AKilledTimerNeverFires) {
    host.SetTimer(105, 100);
    host.SetTimer(106, 100);
    EXPECT_TRUE(host.IsArmed(105));
    host.KillTimer(105);
    host.KillTimer(999);  // never armed: nothing happens
    EXPECT_FALSE(host.IsArmed(105));
    host.RunFor(250);
    // In 250 ms only 106 fires, at 100 and 200.
    EXPECT_EQ(Ids(), (std::vector<int>{106, 106}));
}

TEST_F(VirtualTimers, AHandlerThatKillsItsOwnTimerFiresOnce) {
    onFire = [this](int id) { host.KillTimer(id); };
    host.SetTimer(108, 60000);
    // Three periods pass, but the handler's kill stops it after the first.
    host.RunFor(3 * 60000);
    EXPECT_EQ(fired, (Fires{{108, 60000}}));
}

TEST_F(VirtualTimers, DueTimersFireEarliestFirstThenByIdAndOverdueOnesOnlyOnce) {
    host.SetTimer(112, 30);
    host.SetTimer(110, 30);
    host.SetTimer(107, 10);
    // At 95, 107 (period 10) is nine periods late but fires once.
    desktop.Advance(95);  // all overdue, 107 by several periods
    host.PumpMessages();
    // 107 was due first at 10; 110 and 112 were both due at 30 and go in id order.
    EXPECT_EQ(Ids(), (std::vector<int>{107, 110, 112}));
    // Each was rescheduled one period after the pump, not from its old due time.
    EXPECT_EQ(host.DueTime(107), start + 95 + 10);
    EXPECT_EQ(host.DueTime(110), start + 95 + 30);
}

TEST_F(VirtualTimers, AHandlerCanPumpAgainAndOtherTimersFireInside) {
    // A serviced wait inside timer 112: the monitoring timer keeps ticking meanwhile.
    int depth = 0;
    std::vector<std::pair<int, int>> withDepth;
    onFire = [&](int id) {
        withDepth.emplace_back(id, depth);
        // 112 fires at 20 and waits until 1220, pumping; 104 fires at 500 and 1000 inside at depth
        // 1, then at 1500 at depth 0.
        if (id == 112 && depth == 0) {
            ++depth;
            host.KillTimer(112);
            const uint32_t until = desktop.TickCount() + 1200;
            // A signed difference keeps this comparison right even when the tick count wraps.
            while (static_cast<int32_t>(desktop.TickCount() - until) < 0) {
                desktop.Sleep(10);
                host.PumpMessages();
            }
            --depth;
        }
    };
    host.SetTimer(104, 500);
    host.SetTimer(112, 20);
    host.RunFor(1500);
    EXPECT_EQ(withDepth, (std::vector<std::pair<int, int>>{{112, 0}, {104, 1}, {104, 1}, {104, 0}}));
    EXPECT_EQ(fired, (Fires{{112, 20}, {104, 500}, {104, 1000}, {104, 1500}}));
}

TEST_F(VirtualTimers, NextDueIsSetBeforeTheHandlerRuns) {
    std::optional<uint32_t> seen;
    onFire = [&](int id) { seen = host.DueTime(id); };
    host.SetTimer(109, 3000);
    host.RunFor(3000);
    // At 3000 the handler already sees the next due time, 6000.
    EXPECT_EQ(seen, start + 6000);
}

TEST_F(VirtualTimers, AnHourOfTicksRunsOnTheVirtualClock) {
    int ticks = 0;
    host.SetHandler([&](int) { ++ticks; });
    host.SetTimer(104, 500);
    host.SetTimer(107, 1000);
    host.RunFor(60 * 60 * 1000);
    // 3600000 / 500 = 7200 fires plus 3600000 / 1000 = 3600.
    EXPECT_EQ(ticks, 7200 + 3600);
    EXPECT_EQ(desktop.TickCount() - start, 3600000u);
}

TEST_F(VirtualTimers, TheExtraPumpRunsOnEveryPumpAfterTheTimers) {
    std::vector<std::string> order;
    host.SetHandler([&](int) { order.push_back("timer"); });
    host.SetExtraPump([&] { order.push_back("extra"); });
    host.PumpMessages();
    host.SetTimer(104, 500);
    host.RunFor(500);
    // The first pump has no timers yet but still runs the extra pump; then the timer fires,
    // followed by the extra pump.
    EXPECT_EQ(order, (std::vector<std::string>{"extra", "timer", "extra"}));
}

TEST_F(VirtualTimers, TheClockMayWrapAround) {
    // 256 ticks before the 32-bit tick count wraps, so both due times fall after the wrap, yet
    // they are still seen 500 and 1000 ticks after start.
    desktop.SetNow(0xFFFFFF00u);
    start = desktop.TickCount();
    host.SetTimer(104, 500);
    host.RunFor(1000);
    EXPECT_EQ(fired, (Fires{{104, 500}, {104, 1000}}));
}

}  // namespace
