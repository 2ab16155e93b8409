#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/BoardState.h"
#include "engine/Engine.h"

namespace {

constexpr int32_t kAnchorX = 600;
constexpr int32_t kAnchorY = 500;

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

void RunSearch(benchmark::State& state, const std::vector<std::string>& rows, int32_t kind) {
    BoardState& board = Board();
    board.SetGeometry(kAnchorX, kAnchorY);
    board.pieces = FromRows(rows);
    board.currentPiece = Ball(kAnchorX - 115, kAnchorY - 19, kind);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Engine::FindBestShot());
    }
    state.counters["pieces"] = static_cast<double>(board.pieces.size());
}

void BM_EmptyBoard(benchmark::State& state) {
    RunSearch(state, {}, 3);
}

void BM_HalfBoard(benchmark::State& state) {
    RunSearch(state, {"112233445", "122334455", "551122334", "455112233", "344551122", "234455112"}, 3);
}

void BM_FullBoard(benchmark::State& state) {
    RunSearch(state,
              {"123456781", "234567812", "345678123", "456781234", "567812345", "678123456", "781234567", "812345678",
               "123456781", "234567812", "345622123", "456781234"},
              2);
}

// Every piece of the launcher's kind except a few breaks: every one is a candidate with a full scan.
void BM_WorstCase(benchmark::State& state) {
    RunSearch(state,
              {"111111111", "111111111", "111121111", "111111111", "111111111", "112111211", "111111111", "111111111",
               "111121111", "111111111", "111111111", "121111121"},
              1);
}

}  // namespace

BENCHMARK(BM_EmptyBoard);
BENCHMARK(BM_HalfBoard);
BENCHMARK(BM_FullBoard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorstCase)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
