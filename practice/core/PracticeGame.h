#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "PracticeLayout.h"

namespace practice {

enum class Screen { Start, Play, RoundOver, Bonus };
enum class CounterFace { Score, Tokens };
enum class Skin { Marker, Fallback };

struct GameOptions {
    uint32_t seed = 1;
    int kinds = 6;         // colours in play, 3..8
    int startRows = 5;     // filled rows at the start of a round
    int shotsPerDrop = 8;  // the ceiling comes down after this many shots
    CounterFace counter = CounterFace::Score;
    Skin skin = Skin::Marker;
};

// A piece in motion that is no longer on the grid: popping, falling, or the shot in flight.
struct Effect {
    enum class Type { Pop, Fall, Blast } type = Type::Pop;
    float x = 0, y = 0;
    int kind = 0;
    int ageMs = 0;
};

struct Flight {
    bool active = false;
    float x = 0, y = 0;
    int kind = 0;
};

// The practice game's rules. Deterministic for a seed and an input sequence; time moves only
// through Advance. Input positions are frame coordinates.
//
// Scoring: 10 per popped piece, 20 per piece that drops, 15 per piece a comet (kind 9) burns,
// 500 for a cleared board. Tokens of a round: 1 + score / 300, 3 more for a cleared board.
class PracticeGame {
public:
    static constexpr int kSpaceKey = 0x20;
    static constexpr int kCometKind = 9;
    static constexpr int kPopMs = 260;
    static constexpr int kFallMs = 420;
    static constexpr float kShotSpeed = 1.8f;  // pixels per millisecond

    explicit PracticeGame(const GameOptions& options = {});

    void Click(int x, int y);
    void KeyDown(int virtualKey);
    void Advance(int milliseconds);

    Screen GetScreen() const { return m_screen; }
    const GameOptions& Options() const { return m_options; }
    int Kind(int row, int column) const { return m_grid[row][column]; }
    bool EvenRowsShifted() const { return m_evenRowsShifted; }
    int LauncherKind() const { return m_launcher; }
    int NextKind() const { return m_next; }
    int Score() const { return m_score; }
    int RoundTokens() const { return m_roundTokens; }
    int Tokens() const { return m_tokens; }
    int Rounds() const { return m_rounds; }
    int Shots() const { return m_shots; }
    int ShotsUntilDrop() const { return m_options.shotsPerDrop - m_shotsSinceDrop; }
    bool BoardCleared() const { return m_cleared; }
    int PieceCount() const;
    uint32_t TimeMs() const { return m_time; }
    const Flight& CurrentFlight() const { return m_flight; }
    const std::vector<Effect>& Effects() const { return m_effects; }
    // Direction of the last aim, for the launcher's pointer (unit vector).
    float AimX() const { return m_aimX; }
    float AimY() const { return m_aimY; }
    // The number the round-over screen prints in the counters rectangle.
    int CounterValue() const { return m_options.counter == CounterFace::Score ? m_score : m_roundTokens; }

private:
    struct Cell {
        int row, column;
    };

    uint32_t Random();
    int RandomKind(bool fromBoard);
    void StartRound();
    void Fire(int x, int y);
    void Land();
    void MoveFlight();
    void PushCeiling();
    bool Shifted(int row) const { return ((row % 2) == 1) != m_evenRowsShifted; }
    std::vector<Cell> Neighbours(int row, int column) const;
    int PopGroup(int row, int column);
    int DropFloating();
    bool SnapCell(float x, float y, Cell& out) const;
    void EndRound(bool cleared);

    GameOptions m_options;
    uint32_t m_rng;
    std::array<int, 8> m_kindSet{};
    Screen m_screen = Screen::Start;
    std::array<std::array<int, kColumns>, kRows> m_grid{};
    bool m_evenRowsShifted = false;
    int m_launcher = 0, m_next = 0;
    int m_score = 0, m_roundTokens = 0, m_tokens = 0, m_rounds = 0, m_shots = 0;
    int m_shotsSinceDrop = 0;
    bool m_cleared = false;
    uint32_t m_time = 0;
    Flight m_flight;
    std::vector<Effect> m_effects;
    float m_aimX = 0, m_aimY = -1;

    // The shot in flight: its path as points, the time flown, and where it ends.
    std::vector<float> m_path;
    float m_pathLength = 0;
    float m_flown = 0;
    bool m_landOnGrid = false;
    Cell m_landCell{0, 0};
    std::vector<Cell> m_burned;
};

}  // namespace practice
