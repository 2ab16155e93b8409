/*
 * Drives Engine::RequestShot through the shared Solver() state to check when a background search
 * starts, when its result is handed back, and when a marker text answers at once. Each test waits
 * for any earlier worker to finish, resets the solver, and sets up a three-row board with a kind-3
 * piece at the launch point. Answers are compared with Engine::FindBestShot run directly on the
 * same board. A two-element answer is an aim point and a one-element answer is a marker position.
 * A death test checks that a process exiting in mid-search still lets its worker finish.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "TestBoards.h"
#include "engine/BoardState.h"
#include "engine/Engine.h"
#include "engine/SnapshotText.h"
#include "engine/SolverRun.h"

namespace {

using testboards::FromRows;
using testboards::kLaunch;

// The only X in this snapshot text is at position 6. The tests treat it as a board in play, so it
// starts a search rather than answering as a marker.
const std::string kInPlay = "......X.";

// A finished worker is awaited, never timed: the limit only stops a hung test.
bool WaitForWorker() {
    // Polls Thinking every millisecond and gives up after 60 seconds. The acquire load makes
    // writes published before a release store of the flag, such as the one in
    // ChangedBoardDuringASearchWaitsForItsEnd, visible once it reads false.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Solver().Thinking.load(std::memory_order_acquire)) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class SolverRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The solver state is shared across tests. Resetting while the previous test's worker
        // still runs could mix that worker's result into this test.
        ASSERT_TRUE(WaitForWorker());
        Solver().Reset();
        BoardState& board = Board();
        board.SetGeometry(testboards::kAnchorX, testboards::kAnchorY);
        board.pieces = FromRows({"112233445", "122334455", "551122334"});
        // Kind 3 is also the last searched kind that ChangedBoardDuringASearchWaitsForItsEnd
        // fakes.
        board.currentPiece = Ball(kLaunch.x, kLaunch.y, 3);
    }
    void TearDown() override { EXPECT_TRUE(WaitForWorker()); }

    std::vector<int32_t> Expected() const {
        // Runs the search synchronously on the current board. It gives the {x, y} pair that a
        // finished worker's answer must equal.
        const BoardPoint aim = Engine::FindBestShot();
        return {aim.x, aim.y};
    }

    // A call that starts a search answers empty unless the worker already finished; it never hands
    // back the result of an earlier board.
    void ExpectStartAnswer(const std::vector<int32_t>& answer) const {
        if (!answer.empty()) {
            EXPECT_EQ(answer, Expected());
        }
    }

    Engine engine;
};

TEST_F(SolverRunTest, FirstCallStartsASearchAndAnswersWhenItEnds) {
    // A stale aim is stored first, so a start call that handed back an earlier result would fail
    // ExpectStartAnswer.
    Solver().shotResult.Store({1, 1});
    ExpectStartAnswer(engine.RequestShot(kInPlay));
    EXPECT_EQ(Solver().lastStartedSnapshot, kInPlay);
    ASSERT_TRUE(WaitForWorker());
    // Once the worker is idle, the same text answers with the finished result.
    EXPECT_EQ(engine.RequestShot(kInPlay), Expected());
}

TEST_F(SolverRunTest, SameBoardTwiceSearchesOnce) {
    engine.RequestShot(kInPlay);
    ASSERT_TRUE(WaitForWorker());
    // A second search would have cleared the result and raised the flag before returning.
    EXPECT_EQ(engine.RequestShot(kInPlay), Expected());
    EXPECT_FALSE(Solver().Thinking.load());
    EXPECT_TRUE(Solver().shotResult.HasAim());
}

struct MarkerCase {
    const char* name;
    std::string text;
    int32_t expected;
};

TEST_F(SolverRunTest, MarkerAnswersWithItsLowestPositionAndStartsNothing) {
    const MarkerCase cases[] = {
        {"side button with the board in play", "X.....X.", 0},
        {"arrow button and round over", ".X.X..X.", 1},
        {"round over alone", "...X....", 3},
        {"reserved positions count too", "..X.X...", 2},
    };
    for (const MarkerCase& c : cases) {
        // Each marker answers immediately with its lowest X position and leaves the solver idle
        // with no snapshot recorded. In "X.....X." the X at 0 wins over the one at 6.
        EXPECT_EQ(engine.RequestShot(c.text), std::vector<int32_t>{c.expected}) << c.name;
        EXPECT_FALSE(Solver().Thinking.load()) << c.name;
        EXPECT_TRUE(Solver().lastStartedSnapshot.empty()) << c.name;
    }
}

TEST_F(SolverRunTest, AfterAMarkerTheSameBoardIsSearchedAgain) {
    engine.RequestShot(kInPlay);
    ASSERT_TRUE(WaitForWorker());
    // A marker in between means the next kInPlay request starts a fresh search, even though the
    // board has not changed.
    engine.RequestShot("...X..X.");
    Solver().shotResult.Store({1, 1});
    ExpectStartAnswer(engine.RequestShot(kInPlay));
    EXPECT_EQ(Solver().lastStartedSnapshot, kInPlay) << "new search started";
    ASSERT_TRUE(WaitForWorker());
    EXPECT_EQ(engine.RequestShot(kInPlay), Expected());
}

TEST_F(SolverRunTest, ChangedBoardDuringASearchWaitsForItsEnd) {
    // Stand in for a running worker so the timing is ours.
    Solver().lastStartedSnapshot = kInPlay;
    Solver().engineSnapshot = kInPlay;
    Solver().lastPieceCount = Engine::CountPieces();
    Solver().lastKind = 3;
    Solver().lastCentre = kLaunch;
    Solver().Thinking.store(true);

    // Changing the kind to 4 makes a later search observable, because lastKind moves from the
    // faked 3 to 4 only when a new search starts.
    Board().currentPiece.kind = 4;
    // While Thinking is set, a differing snapshot is answered empty, and neither the kept snapshot
    // nor lastKind changes.
    EXPECT_TRUE(engine.RequestShot(".....XX.").empty());
    EXPECT_EQ(Solver().engineSnapshot, kInPlay) << "snapshot kept while thinking";
    EXPECT_EQ(Solver().lastKind, 3) << "no search started";

    // The release store pairs with the acquire load in WaitForWorker.
    Solver().Thinking.store(false, std::memory_order_release);
    ExpectStartAnswer(engine.RequestShot(kInPlay));
    EXPECT_EQ(Solver().lastKind, 4);
    ASSERT_TRUE(WaitForWorker());
    EXPECT_EQ(engine.RequestShot(kInPlay), Expected());
}

struct NoResultCase {
    const char* name;
    std::string text;
    int32_t kind;
};

TEST_F(SolverRunTest, WorkerWithoutAPlayableBoardEndsWithoutResult) {
    const NoResultCase cases[] = {
        {"board not in play", "........", 3},
        {"launcher piece not recognised", kInPlay, 0},
    };
    for (const NoResultCase& c : cases) {
        // Resetting per case means each case begins with no recorded snapshot and no stored
        // result.
        Solver().Reset();
        // Following the case names, kind 0 is the unrecognised launcher, while kind 3 keeps the
        // launcher valid when it is the board that is not in play.
        Board().currentPiece.kind = c.kind;
        EXPECT_TRUE(engine.RequestShot(c.text).empty()) << c.name;
        EXPECT_EQ(Solver().lastStartedSnapshot, c.text) << c.name << ": a worker was started";
        ASSERT_TRUE(WaitForWorker()) << c.name;
        // The worker was started but ends with kNoPoint stored, so the repeat request below also
        // has nothing to answer.
        EXPECT_EQ(Solver().shotResult.Load(), kNoPoint) << c.name;
        EXPECT_TRUE(engine.RequestShot(c.text).empty()) << c.name;
    }
}

TEST_F(SolverRunTest, ResultStaysUntilTheBoardChanges) {
    engine.RequestShot(kInPlay);
    ASSERT_TRUE(WaitForWorker());
    const std::vector<int32_t> first = engine.RequestShot(kInPlay);
    // Removing a piece leaves the snapshot text identical, so only the drop in piece count can
    // trigger the new search checked below.
    Board().pieces.pop_back();
    ExpectStartAnswer(engine.RequestShot(kInPlay));
    EXPECT_EQ(Solver().lastPieceCount, Engine::CountPieces()) << "fewer pieces start a new search";
    ASSERT_TRUE(WaitForWorker());
    EXPECT_EQ(engine.RequestShot(kInPlay), Expected());
    // The first answer after the worker finished must have been an aim pair.
    EXPECT_EQ(first.size(), 2u);
}

// Handshake between the hooked worker and the exit handler: the worker raises workerHeld, then
// waits until the handler raises workerReleased.
std::atomic<bool> workerHeld{false};
std::atomic<bool> workerReleased{false};

template <typename Condition>
bool WaitUntil(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The process may end while a detached worker searches; it must not find its state destroyed. The
// worker is held at the start of its search until the exit has destroyed every static object made
// in this process after the exit handler below was registered; only then does it search, and the
// process ends with the search's outcome.
TEST(SolverRunDeathTest, ExitDuringASearchIsClean) {
    // The threadsafe style re-runs the test binary for the child, so the statement runs in a fresh
    // process rather than a fork of this multithreaded one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::atexit([] {
                workerReleased.store(true);
                const bool finished = WaitUntil([] { return !Solver().Thinking.load(); });
                std::_Exit(!finished ? 4 : Solver().shotResult.HasAim() ? 0 : 3);
            });
            BoardState& board = Board();
            board.SetGeometry(testboards::kAnchorX, testboards::kAnchorY);
            std::vector<std::string> rows(12, "111111111");
            board.pieces = FromRows(rows);
            board.currentPiece = Ball(kLaunch.x, kLaunch.y, 1);
            Solver().searchStartHook = [] {
                workerHeld.store(true);
                WaitUntil([] { return workerReleased.load(); });
            };
            Engine engine;
            engine.RequestShot(kInPlay);
            if (!WaitUntil([] { return workerHeld.load(); })) {
                std::_Exit(5);
            }
            std::exit(6);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
