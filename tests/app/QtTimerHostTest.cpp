/*
 * Tests QtTimerHost's numbered timers. SetTimer arms an id with a period, KillTimer disarms it,
 * and due timers call the single handler given to SetHandler while PumpMessages or WaitMessages
 * runs the Qt event loop. PumpUntil repeats PumpMessages until a condition holds or five seconds
 * pass, so a timer that never fires fails the test instead of hanging it.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <vector>

#include "app/QtTimerHost.h"

namespace {

// Pumps until the condition holds or a generous deadline passes (a guard, not a measurement).
template <typename Condition>
bool PumpUntil(QtTimerHost& host, Condition done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000) {
        host.PumpMessages();
    }
    return done();
}

TEST(QtTimers, ArmedTimersFireThroughThePumpAndStopWhenKilled) {
    QtTimerHost host;
    std::vector<int> fired;
    host.SetHandler([&](int id) {
        fired.push_back(id);
        // Killing the timer inside its handler makes it fire once.
        host.KillTimer(id);
    });
    host.SetTimer(104, 1);
    EXPECT_TRUE(host.IsArmed(104));
    ASSERT_TRUE(PumpUntil(host, [&] { return !fired.empty(); }));
    EXPECT_EQ(fired, std::vector<int>{104});
    EXPECT_FALSE(host.IsArmed(104));
    // An id that was never set is never armed.
    EXPECT_FALSE(host.IsArmed(105));
}

TEST(QtTimers, ReArmingRestartsTheTimerWithTheNewPeriod) {
    QtTimerHost host;
    int fires = 0;
    host.SetHandler([&](int) { ++fires; });
    host.SetTimer(108, 60000);
    // Setting 108 again with 1 ms must replace the 60-second period. Otherwise no fire would
    // arrive within PumpUntil's five seconds.
    host.SetTimer(108, 1);
    // Two fires show the timer repeats until killed.
    ASSERT_TRUE(PumpUntil(host, [&] { return fires >= 2; }));
    host.KillTimer(108);
    const int seen = fires;
    // After KillTimer, further event processing must bring no more fires.
    QCoreApplication::processEvents();
    EXPECT_EQ(fires, seen);
}

TEST(QtTimers, ADueTimerFiresInsideANestedPump) {
    QtTimerHost host;
    std::vector<int> order;
    bool inside = false;
    host.SetHandler([&](int id) {
        order.push_back(id);
        if (id == 112) {
            host.KillTimer(112);
            // Timer 104 is armed inside 112's handler and must fire in the nested pump before that
            // handler returns, which gives the order 112, 104, -112.
            host.SetTimer(104, 1);
            inside = true;
            PumpUntil(host, [&] { return order.size() >= 2; });
            inside = false;
            order.push_back(-112);
        } else {
            host.KillTimer(id);
            EXPECT_TRUE(inside);
        }
    });
    host.SetTimer(112, 1);
    ASSERT_TRUE(PumpUntil(host, [&] { return order.size() >= 3; }));
    EXPECT_EQ(order, (std::vector<int>{112, 104, -112}));
}

TEST(QtTimers, AWaitDispatchesDueTimersUntilItsTimeIsOver) {
    QtTimerHost host;
    int fires = 0;
    host.SetHandler([&](int) { ++fires; });
    // A 10 ms timer during a 120 ms wait: at least two fires show that WaitMessages dispatches
    // timers while it waits, not only at its end.
    host.SetTimer(104, 10);
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(host.WaitMessages(120));
    const qint64 waited = clock.elapsed();
    host.KillTimer(104);
    // Allows one millisecond less than asked for the elapsed clock's granularity.
    EXPECT_GE(waited, 119);
    EXPECT_GE(fires, 2);
}

}  // namespace
