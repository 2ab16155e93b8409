#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class BoardState;

// Whether auto-play is getting anywhere: what each auto-play step reads (the board snapshot text
// and the pieces) is compared with the step before. A change is progress; a run of steps that
// read the same thing for kQuietMs means auto-play is waiting, whatever it clicked meanwhile.
class AutoPlayWatch {
public:
    static constexpr uint32_t kQuietMs = 15000;

    // Auto-play was switched on.
    void Restart(uint32_t now);
    // What one auto-play step read.
    void Seen(const std::string& snapshot, const BoardState& board, uint32_t now);
    // How many elements the action list of that step had (0: nothing to play).
    void Played(std::size_t actions) { m_lastActions = actions; }

    // Nothing new has been read for kQuietMs.
    bool Quiet(uint32_t now) const { return now - m_progressAt >= kQuietMs; }
    bool HadNothingToPlay() const { return m_lastActions == 0; }

    // A digest of the pieces and the launcher's piece.
    static uint64_t BoardKey(const BoardState& board);

private:
    std::string m_snapshot;
    uint64_t m_board = 0;
    uint32_t m_progressAt = 0;
    std::size_t m_lastActions = 0;
};
