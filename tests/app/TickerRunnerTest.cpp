/*
 * Tests TickerRunner, which runs a fetch function off the UI thread and, on success, puts a
 * TickerStrip with the fetched records on the window at the given placeholder rectangle. A test
 * constructs the runner with a fake fetcher, calls Start, and runs the event loop with WaitFor
 * until the state leaves fetching for running or failed. The tests never delete a runner
 * themselves; the last runner test ends it by destroying its window while the fetch still runs.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QWidget>
#include <future>
#include <memory>
#include <thread>

#include "TickerFixture.h"
#include "app/TickerRunner.h"
#include "app/TickerStrip.h"
#include "ticker/TickerDownload.h"

namespace {

using namespace ticker_fixture;

// Runs the event loop until the condition holds; a generous bound keeps a broken hand-over from
// hanging the suite.
template <class Condition>
bool WaitFor(Condition condition) {
    // Twenty-second bound. Each pass processes events for up to 10 ms and yields so the worker
    // thread can progress.
    QDeadlineTimer deadline(20000);
    while (!condition() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::yield();
    }
    return condition();
}

std::shared_ptr<StatusBarTicker> Ticker() {
    return std::make_shared<StatusBarTicker>(MainWindowTicker());
}

TEST(TickerRunner, FetchesOnAWorkerAndPutsTheStripAtThePlaceholder) {
    QWidget window;
    window.resize(227, 328);
    const std::thread::id uiThread = std::this_thread::get_id();
    std::thread::id fetchThread;
    auto* runner = new TickerRunner(&window, QRect(152, 311, 71, 14), Ticker(),
                                    [&](StatusBarTicker&, std::vector<TickerRecord>& records) {
                                        fetchThread = std::this_thread::get_id();
                                        records = {Active("News of the day")};
                                        return true;
                                    });
    // The strip's clock is fixed at Now(), inside the records' active range.
    runner->SetStripSetup([](TickerStrip& strip) { strip.SetClock([] { return Now(); }); });
    runner->Start();
    // Start returns at once while the fetch is still running.
    EXPECT_EQ(runner->GetState(), TickerRunner::State::fetching);
    ASSERT_TRUE(WaitFor([&] { return runner->GetState() != TickerRunner::State::fetching; }));
    EXPECT_NE(fetchThread, uiThread);
    ASSERT_EQ(runner->GetState(), TickerRunner::State::running);
    TickerStrip* strip = runner->Strip();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->parentWidget(), &window);
    // The strip takes the placeholder's exact rectangle on the window.
    EXPECT_EQ(strip->geometry(), QRect(152, 311, 71, 14));
    EXPECT_EQ(strip->Text(), "News of the day");
    EXPECT_FALSE(strip->isHidden());
}

// A failure to check: whether the fetch succeeds, the placeholder rectangle, and the error text
// the runner must report.
struct FailureCase {
    const char* name;
    bool fetchOk;
    QRect rect;
    const char* lastError;
};

class TickerRunnerFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(TickerRunnerFailure, EndsQuietlyKeepingTheLastError) {
    const FailureCase& c = GetParam();
    QWidget window;
    auto* runner = new TickerRunner(&window, c.rect, Ticker(), [&](StatusBarTicker& t, std::vector<TickerRecord>& r) {
        if (!c.fetchOk) {
            // The fetcher reports failure after setting an error code, whose text the runner must
            // pass on.
            t.SetLastError(StatusBarTicker::kFileEmpty);
            return false;
        }
        r = {Active("x")};
        return true;
    });
    runner->Start();
    ASSERT_TRUE(WaitFor([&] { return runner->GetState() != TickerRunner::State::fetching; }));
    EXPECT_EQ(runner->GetState(), TickerRunner::State::failed);
    EXPECT_EQ(runner->LastError(), c.lastError);
    EXPECT_EQ(runner->Strip(), nullptr);
    // No strip may be left on the window, hidden or not.
    EXPECT_TRUE(window.findChildren<TickerStrip*>().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Failures, TickerRunnerFailure,
    testing::Values(FailureCase{"NothingToShow", false, QRect(0, 0, 71, 14), "Ticker file is empty"},
                    FailureCase{"EmptyPlaceholder", true, QRect(0, 0, 0, 14), "Failed to get size of the status bar"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(TickerRunner, RunnerGoneBeforeTheHandOverIsNeverTouched) {
    auto window = std::make_unique<QWidget>();
    // The promise holds the fetch in the worker until the window and the runner are gone.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // After the reset, the fetcher's copy is the only owner of sentinel, so workerDone expires
    // only when the worker drops its fetcher.
    auto sentinel = std::make_shared<int>(0);
    std::weak_ptr<int> workerDone = sentinel;
    auto* runner = new TickerRunner(window.get(), QRect(0, 0, 71, 14), Ticker(),
                                    [released, sentinel](StatusBarTicker&, std::vector<TickerRecord>& r) {
                                        released.wait();
                                        r = {Active("late")};
                                        return true;
                                    });
    sentinel.reset();
    runner->Start();
    window.reset();  // the main window, and the runner with it, close while the download runs
    // Lets the fetch finish after the runner is gone. The test passes if the hand-over that
    // follows never touches the deleted runner.
    release.set_value();
    // The worker's copy of the fetcher (and the sentinel in it) goes when the worker ends.
    ASSERT_TRUE(WaitFor([&] { return workerDone.expired(); }));
    // Delivers any queued hand-over, which must find no runner to act on.
    QCoreApplication::processEvents();
}

TEST(StartTicker, UnreachableServerEndsWithTheDownloadError) {
    // Port 1 on the loopback normally has no listener, so the download fails.
    SetTickerUrl("http://127.0.0.1:1/tickertext/ticker.txt");
    QWidget window;
    TickerRunner* runner = StartTicker(&window, QRect(152, 311, 71, 14));
    ASSERT_TRUE(WaitFor([&] { return runner->GetState() != TickerRunner::State::fetching; }));
    EXPECT_EQ(runner->GetState(), TickerRunner::State::failed);
    EXPECT_EQ(runner->LastError(), "Failed to download ticker file");
    // Clears the address again for later tests.
    SetTickerUrl({});
}

}  // namespace
