/*
 * Times the shot search on fixed and random boards. Boards are written as rows of digit
 * characters, one per piece kind with '.' for an empty cell, and FromRows turns them into Ball
 * positions on an offset grid fixed relative to an anchor point. Three paths are measured:
 * Engine::FindBestShot reading the process-wide Board(), which RunEngine overwrites first;
 * FindBestShotReference and FindBestShotFast called directly on the same board via
 * BENCHMARK_CAPTURE; and a batch of seeded random full boards on which both searches must agree,
 * each call timed in thread CPU time and reduced to percentile counters.
 */
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/BoardState.h"
#include "engine/Engine.h"
#include "engine/ShotFinder.h"
#include "engine/ShotSearch.h"

namespace {

// Every position below is derived from this anchor: left wall 330, right wall 649, bank limit 445.
constexpr int32_t kAnchorX = 600;
constexpr int32_t kAnchorY = 500;
constexpr int32_t kLeftWall = kAnchorX - 270;
constexpr int32_t kRightWall = kAnchorX + 49;
constexpr int32_t kBankLimit = kAnchorY - 55;

using SearchFunction = BoardPoint (*)(const std::vector<Ball>&, const Ball&, int32_t, int32_t, int32_t);

Ball Launcher(int32_t kind) {
    // The launcher sits at (485, 481) for any kind.
    return Ball(kAnchorX - 115, kAnchorY - 19, kind);
}

// Odd rows are shifted 16 to the right; columns are 33 apart and rows 32. Row 0, column 0 lands at
// (350, 68); row 1, column 0 at (366, 100). The kind is the digit's value.
std::vector<Ball> FromRows(const std::vector<std::string>& rows) {
    std::vector<Ball> pieces;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        for (int j = 0; j < static_cast<int>(rows[i].size()); ++j) {
            if (rows[i][j] != '.') {
                pieces.emplace_back(kAnchorX - 250 + 33 * j + (i % 2 == 1 ? 16 : 0), kAnchorY - 432 + 32 * i,
                                    rows[i][j] - '0');
            }
        }
    }
    return pieces;
}

// Six rows of nine give 54 pieces; kFull and kWorst have twelve rows, 108 pieces each.
const std::vector<std::string> kHalf{"112233445", "122334455", "551122334", "455112233", "344551122", "234455112"};
const std::vector<std::string> kFull{"123456781", "234567812", "345678123", "456781234", "567812345", "678123456",
                                     "781234567", "812345678", "123456781", "234567812", "345622123", "456781234"};
// Every piece of the launcher's kind except a few breaks: for the literal search every one is a
// candidate with a full scan; this is its slowest board.
const std::vector<std::string> kWorst{"111111111", "111111111", "111121111", "111111111", "111111111", "112111211",
                                      "111111111", "111111111", "111121111", "111111111", "111111111", "121111121"};

// The engine's own entry: reads the process-wide board, so it measures what the worker runs.
void RunEngine(benchmark::State& state, const std::vector<std::string>& rows, int32_t kind) {
    // Board() is shared by the whole process, so each case replaces pieces and the launcher piece
    // before timing; whatever the last case left stays in place afterwards.
    BoardState& board = Board();
    board.SetGeometry(kAnchorX, kAnchorY);
    board.pieces = FromRows(rows);
    board.currentPiece = Launcher(kind);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Engine::FindBestShot());
    }
    // Reports the piece count beside the time: 0, 54, 108 and 108 for the four cases.
    state.counters["pieces"] = static_cast<double>(board.pieces.size());
}

void BM_EmptyBoard(benchmark::State& state) {
    // No rows gives a board with no pieces.
    RunEngine(state, {}, 3);
}
void BM_HalfBoard(benchmark::State& state) {
    RunEngine(state, kHalf, 3);
}
void BM_FullBoard(benchmark::State& state) {
    RunEngine(state, kFull, 2);
}
void BM_WorstCase(benchmark::State& state) {
    RunEngine(state, kWorst, 1);
}

// The literal search and the fast one side by side on one board.
void BM_Search(benchmark::State& state, SearchFunction search, const std::vector<std::string>& rows, int32_t kind) {
    const std::vector<Ball> pieces = FromRows(rows);
    const Ball launcher = Launcher(kind);
    for (auto _ : state) {
        // The walls and bank limit passed are the same constants for every board.
        benchmark::DoNotOptimize(search(pieces, launcher, kLeftWall, kRightWall, kBankLimit));
    }
}

// One generated board and its launcher, built before timing starts.
struct RandomBoard {
    std::vector<Ball> pieces;
    Ball launcher;
};

// Full boards (108 pieces) of 2 to 8 kinds, scattered or in clusters as in play, any launcher kind
// but the special one.
std::vector<RandomBoard> RandomFullBoards(int count) {
    // A fixed seed gives the same boards on every run, so results can be compared between runs.
    std::mt19937_64 rng(108);
    const auto uniform = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<RandomBoard> boards;
    for (int n = 0; n < count; ++n) {
        // Each board draws its own number of kinds, from 2 to 8.
        const int kinds = uniform(2, 8);
        // Odd-numbered boards are clustered, even-numbered ones scattered.
        const bool clustered = n % 2 == 1;
        std::vector<std::string> rows(12, std::string(9, '1'));
        for (int r = 0; r < 12; ++r) {
            for (int c = 0; c < 9; ++c) {
                char kind = static_cast<char>('0' + uniform(1, kinds));
                // In a clustered board, 6 in 10 cells copy a neighbour: the left one on a coin
                // flip when there is one, otherwise the one above. A cell in the top row whose
                // coin says "above" keeps its random kind, as does the top-left cell.
                if (clustered && uniform(0, 9) < 6) {
                    if (c > 0 && uniform(0, 1) == 0) {
                        kind = rows[r][c - 1];
                    } else if (r > 0) {
                        kind = rows[r - 1][c];
                    }
                }
                rows[r][c] = kind;
            }
        }
        // The launcher kind is drawn from 1 to 8 independently of the board, so it can be a kind
        // absent from the board.
        boards.push_back({FromRows(rows), Launcher(uniform(1, 8))});
    }
    return boards;
}

// CLOCK_THREAD_CPUTIME_ID counts only this thread's CPU time, so time spent descheduled is
// excluded; seconds and nanoseconds are combined into microseconds.
double ThreadCpuMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// Takes the vector by value so sorting leaves the caller's order alone, then picks the nearest
// rank by rounding p * (n - 1): for 1000 values, p = 0.99 gives index 989, p = 1.0 the maximum and
// p = 0 the minimum.
double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[i];
}

// Each board searched once by each implementation, each call timed in thread CPU time; the counters
// give the percentiles of the fast search, of the literal one, and of the per-board speed-up. The
// lowest speed-ups come from boards the literal search also settles in microseconds.
void BM_RandomFullBoards(benchmark::State& state) {
    const std::vector<RandomBoard> boards = RandomFullBoards(static_cast<int>(state.range(0)));
    std::vector<double> fast;
    std::vector<double> reference;
    std::vector<double> speedup;
    for (auto _ : state) {
        for (const RandomBoard& b : boards) {
            const double t0 = ThreadCpuMicroseconds();
            // The reference runs first and the fast search right after on the same board, each
            // bracketed by its own clock reading.
            const BoardPoint expected = FindBestShotReference(b.pieces, b.launcher, kLeftWall, kRightWall, kBankLimit);
            const double t1 = ThreadCpuMicroseconds();
            const BoardPoint actual = FindBestShotFast(b.pieces, b.launcher, kLeftWall, kRightWall, kBankLimit);
            const double t2 = ThreadCpuMicroseconds();
            // One disagreement ends the benchmark with an error before any counter is set.
            if (!(actual == expected)) {
                state.SkipWithError("fast search disagrees with the reference");
                return;
            }
            reference.push_back(t1 - t0);
            fast.push_back(t2 - t1);
            // The 0.001 µs floor keeps a fast call that reads as zero from dividing by zero: 5 µs
            // against 0 counts as a speed-up of 5000.
            speedup.push_back((t1 - t0) / std::max(t2 - t1, 0.001));
        }
    }
    // With Iterations(1) and Arg(1000), this is 1000.
    state.counters["boards"] = static_cast<double>(fast.size());
    state.counters["fast_p50_us"] = Percentile(fast, 0.5);
    state.counters["fast_p99_us"] = Percentile(fast, 0.99);
    state.counters["fast_max_us"] = Percentile(fast, 1.0);
    state.counters["ref_p50_us"] = Percentile(reference, 0.5);
    state.counters["ref_p99_us"] = Percentile(reference, 0.99);
    state.counters["ref_max_us"] = Percentile(reference, 1.0);
    state.counters["speedup_min"] = Percentile(speedup, 0.0);
    state.counters["speedup_p1"] = Percentile(speedup, 0.01);
    state.counters["speedup_p50"] = Percentile(speedup, 0.5);
}

}  // namespace

BENCHMARK(BM_EmptyBoard);
BENCHMARK(BM_HalfBoard)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullBoard)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorstCase)->Unit(benchmark::kMicrosecond);
// BENCHMARK_CAPTURE appends the given search function, rows and launcher kind to BM_Search's
// arguments and names each case by its second argument.
BENCHMARK_CAPTURE(BM_Search, half_reference, FindBestShotReference, kHalf, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search, half_fast, FindBestShotFast, kHalf, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search, full_reference, FindBestShotReference, kFull, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search, full_fast, FindBestShotFast, kFull, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search, worst_reference, FindBestShotReference, kWorst, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Search, worst_fast, FindBestShotFast, kWorst, 1)->Unit(benchmark::kMicrosecond);
// One pass over 1000 boards; the loop time is the whole batch and the per-call figures are in the
// counters.
BENCHMARK(BM_RandomFullBoards)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
