/*
 * Tracks whether auto-play is making progress by digesting each step's snapshot text and pieces.
 * Seen moves the progress time only when either one changes. Restart must be called when auto-play
 * switches on, so that the quiet interval counts from that moment.
 */
#include "control/AutoPlayWatch.h"

#include "engine/BoardState.h"

namespace {

constexpr uint64_t kFnvOffset = 1469598103934665603ULL;
constexpr uint64_t kFnvPrime = 1099511628211ULL;

// FNV-1a style mixing of the value's eight bytes, lowest byte first; negative values are mixed as
// their two's-complement bits.
uint64_t Mix(uint64_t hash, int64_t value) {
    for (int i = 0; i < 8; ++i) {
        hash = (hash ^ ((static_cast<uint64_t>(value) >> (8 * i)) & 0xFF)) * kFnvPrime;
    }
    return hash;
}

}  // namespace

void AutoPlayWatch::Restart(uint32_t now) {
    m_snapshot.clear();
    m_board = 0;
    m_progressAt = now;
    m_lastActions = 0;
}

void AutoPlayWatch::Seen(const std::string& snapshot, const BoardState& board, uint32_t now) {
    // Either a different snapshot text or a different board digest counts as progress. Clicks that
    // change neither leave the progress time as it was.
    const uint64_t key = BoardKey(board);
    if (snapshot != m_snapshot || key != m_board) {
        m_snapshot = snapshot;
        m_board = key;
        m_progressAt = now;
    }
}

// The digest depends on the order of the pieces, so the same pieces listed in a different order
// give a different key.
uint64_t AutoPlayWatch::BoardKey(const BoardState& board) {
    uint64_t hash = Mix(kFnvOffset, board.currentPiece.kind);
    for (const Ball& piece : board.pieces) {
        hash = Mix(Mix(Mix(hash, piece.x), piece.y), piece.kind);
    }
    return hash;
}
