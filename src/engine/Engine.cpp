/*
 * Answers board questions with repeated-sweep flood fills over a piece list and runs the shot
 * search on a detached worker. RequestShot, called on the user-interface thread, records the
 * snapshot text and returns at once when a marker region is present. Otherwise it starts
 * SolverThreadProc when the board changed and no search is thinking, then returns whatever aim the
 * last finished search left. The worker reads Board() and writes shotResult and Thinking in the
 * shared Solver() run, so that run and the board carry all state between the two threads.
 */
#include "engine/Engine.h"

#include <cstdlib>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/BoardState.h"
#include "engine/ShotFinder.h"
#include "engine/SnapshotText.h"
#include "engine/SolverRun.h"

namespace {

constexpr std::size_t kMarkerPositions = 5;

bool Contains(const std::vector<BoardPoint>& members, BoardPoint p) {
    for (const BoardPoint& m : members) {
        if (m == p) {
            return true;
        }
    }
    return false;
}

bool TouchesAny(const std::vector<BoardPoint>& members, BoardPoint p) {
    for (const BoardPoint& m : members) {
        if (Engine::AreNeighbours(m, p)) {
            return true;
        }
    }
    return false;
}

// Grows the group of `start` by repeated sweeps over the list; stops early once `goal` joins.
// Returns the member count and whether the goal was reached.
std::pair<int32_t, bool> FloodGroup(BoardPoint start, int32_t kind, const std::vector<Ball>& list,
                                    const BoardPoint* goal) {
    std::vector<BoardPoint> members{start};
    bool added = true;
    // The loop ends after a sweep adds nothing; a piece added early in a sweep can already pull in
    // later list entries in the same sweep.
    while (added) {
        added = false;
        for (const Ball& q : list) {
            const BoardPoint c = q.Centre();
            // Membership is by centre, so two list entries at one centre count once; the start
            // counts as a member even when no list entry sits there.
            if (q.flag != 0 || q.kind != kind || Contains(members, c) || !TouchesAny(members, c)) {
                continue;
            }
            members.push_back(c);
            added = true;
            // Only added pieces are compared with the goal, so a goal equal to the start is never
            // reported here; AreConnected handles that case first.
            if (goal != nullptr && c == *goal) {
                return {static_cast<int32_t>(members.size()), true};
            }
        }
    }
    return {static_cast<int32_t>(members.size()), false};
}

}  // namespace

// Lattice neighbours: the same row 33 apart, or adjacent rows 32 apart with a 16 or 17 offset;
// (0,0) and (17,32) touch, (0,0) and (33,32) do not. The 64-bit differences keep llabs from
// overflowing.
bool Engine::AreNeighbours(BoardPoint a, BoardPoint b) {
    const int64_t dx = std::llabs(int64_t{a.x} - b.x);
    const int64_t dy = std::llabs(int64_t{a.y} - b.y);
    return (dy == 0 && dx == 33) || (dy == 32 && (dx == 16 || dx == 17));
}

// p itself is always counted, whatever its flag, so the result is at least 1.
int32_t Engine::GroupSize(Ball p, const std::vector<Ball>& list) {
    return FloodGroup(p.Centre(), p.kind, list, nullptr).first;
}

bool Engine::AreConnected(const Ball& target, const Ball& q, const std::vector<Ball>& list) {
    if (target.kind != q.kind) {
        return false;
    }
    if (target.Centre() == q.Centre()) {
        return true;
    }
    const BoardPoint goal = q.Centre();
    return FloodGroup(target.Centre(), target.kind, list, &goal).second;
}

bool Engine::IsPathClear(BoardPoint aim, const Ball& launch, const std::vector<Ball>& list, float clearance,
                         const Ball& target) {
    const BoardPoint s = launch.Centre();
    for (const Ball& q : list) {
        const BoardPoint c = q.Centre();
        // Empty entries and pieces at the aim or launch centre never block.
        if (q.kind == 0 || c == aim || c == s) {
            continue;
        }
        bool onTheWay = false;
        // On the way means below either end (larger y), or on the aim's row nearer the launcher
        // than the aim, or on the launcher's row nearer the aim than the launcher is.
        if (c.y > aim.y || c.y > s.y) {
            onTheWay = true;
        } else if (c.y == aim.y && Distance(aim, s) > Distance(c, s)) {
            onTheWay = true;
        } else if (c.y == s.y && Distance(aim, s) > Distance(c, aim)) {
            onTheWay = true;
        }
        if (!onTheWay) {
            continue;
        }
        // A piece blocks when it lies within clearance, with the 0.01 tolerance, of the infinite
        // line through aim and launcher and is not connected to the target's group.
        if (LessOrNear(LineDistance(aim, s, c), clearance) && !AreConnected(target, q, list)) {
            return false;
        }
    }
    return true;
}

BoardPoint Engine::LowestPiece(const std::vector<Ball>& list) {
    BoardPoint lowest = kNoPoint;
    for (const Ball& q : list) {
        // The strict comparison keeps the first of several pieces on the lowest row; an empty list
        // returns kNoPoint.
        if (q.kind != 0 && q.y > lowest.y) {
            lowest = q.Centre();
        }
    }
    return lowest;
}

int32_t Engine::CountPieces(const std::vector<Ball>& list) {
    int32_t count = 0;
    for (const Ball& q : list) {
        if (q.kind != 0) {
            ++count;
        }
    }
    return count;
}

int32_t Engine::CountPieces() {
    return CountPieces(Board().pieces);
}

std::vector<Ball> Engine::MirrorBoard(const std::vector<Ball>& list, int32_t wallX) {
    std::vector<Ball> mirrored = list;
    for (Ball& b : mirrored) {
        // x becomes 2·wallX − x in wrapping arithmetic; for example, wallX 100 turns x 30 into
        // 170.
        b.x = WrappingSub(static_cast<int32_t>(static_cast<uint32_t>(wallX) * 2u), b.x);
    }
    return mirrored;
}

BoardPoint Engine::FindBestShot() {
    const BoardState& board = Board();
    return FindBestShotFast(board.pieces, board.currentPiece, board.leftWallX.load(std::memory_order_relaxed),
                                 board.rightWallX.load(std::memory_order_relaxed),
                                 board.bankLimitY.load(std::memory_order_relaxed));
}

std::vector<int32_t> Engine::RequestShot(std::string text) {
    SolverRun& run = Solver();
    const BoardState& board = Board();

    // While a search runs, engineSnapshot keeps the text that search started from.
    if (!run.Thinking.load(std::memory_order_acquire)) {
        run.engineSnapshot = text;
    }

    const Ball& current = board.currentPiece;
    const int32_t pieceCount = CountPieces();
    // A current kind of 0 or a centre of kNoPoint does not count as a change.
    const bool changed = run.engineSnapshot != run.lastStartedSnapshot || pieceCount != run.lastPieceCount ||
                         (current.kind != run.lastKind && current.kind != 0) ||
                         (current.Centre() != run.lastCentre && current.Centre() != kNoPoint);

    for (std::size_t i = 0; i < kMarkerPositions; ++i) {
        if (HasMarker(text, i)) {
            // Clearing the started snapshot makes the next marker-free call count as changed.
            run.lastStartedSnapshot.clear();
            return {static_cast<int32_t>(i)};
        }
    }

    if (!run.Thinking.load(std::memory_order_acquire) && changed) {
        run.lastStartedSnapshot = run.engineSnapshot;
        run.lastPieceCount = pieceCount;
        run.lastKind = current.kind;
        run.lastCentre = current.Centre();
        // The old result is cleared before the start, so callers get {} until the new search
        // stores one.
        run.shotResult.Clear();
        run.Thinking.store(true, std::memory_order_release);
        try {
            std::thread(SolverThreadProc, this).detach();
        } catch (const std::system_error&) {
            // Thinking is reset so a later call can start again; the recorded snapshot stays, so
            // that needs a further change.
            run.Thinking.store(false, std::memory_order_release);
        }
    }

    const BoardPoint aim = run.shotResult.Load();
    // A negative coordinate means no aim has been found yet.
    if (aim.x > -1 && aim.y > -1) {
        return {aim.x, aim.y};
    }
    return {};
}

unsigned SolverThreadProc(Engine* /*engine*/) {
    SolverRun& run = Solver();
    if (run.searchStartHook) {
        run.searchStartHook();
    }
    // Without the InPlay marker or a current piece, nothing is stored and the cleared result
    // stays.
    if (HasMarker(run.engineSnapshot, InPlay) && Board().currentPiece.kind != 0) {
        run.shotResult.Store(Engine::FindBestShot());
    }
    // Released last, so a reader that sees false also sees the stored result.
    run.Thinking.store(false, std::memory_order_release);
    return 0;
}
