/*
 * Runs the rules of the practice shooting game on an offset hexagonal grid of piece kinds, driven
 * only by Click, KeyDown and Advance. A click on the Play screen reaches Fire, which traces the
 * whole shot at once and stores its path as a polyline, the cell it will snap to and, for a comet,
 * the cells it burns. Advance then moves the flight along that path at kShotSpeed and calls Land
 * once the distance flown reaches the path length. Land places the piece, pops same-kind groups of
 * three or more, drops pieces no longer linked to row 0, scores, and may end the round or push the
 * ceiling down. All randomness comes from one xorshift state seeded in the constructor.
 */
#include "PracticeGame.h"

#include <algorithm>
#include <cmath>

namespace practice {

namespace {

// The ball's centre bounces 16 px inside each playfield edge.
constexpr float kWallMinX = static_cast<float>(kPlayfield.x1 + 16);
constexpr float kWallMaxX = static_cast<float>(kPlayfield.x2 - 16);
// Centre distance at which an ordinary shot stops against an occupied cell; kBurn is the smaller
// radius within which a comet burns any piece it passes.
constexpr float kCollide = 28.0f;
constexpr float kBurn = 26.0f;
// Pixels per simulation step in Fire; with the 20000-step cap, a traced shot covers at most 10000
// px.
constexpr float kStep = 0.5f;

float Dist2(float ax, float ay, float bx, float by) {
    return (ax - bx) * (ax - bx) + (ay - by) * (ay - by);
}

}  // namespace

// Mixes the seed so that nearby seeds start far apart. The options are clamped first so the first
// board uses the clamped values. StartRound already draws from m_rng and sets the Play screen, so
// the screen is set back to Start after it.
PracticeGame::PracticeGame(const GameOptions& options)
    : m_options(options), m_rng(options.seed * 2654435761u + 0x9E3779B9u) {
    m_options.kinds = std::clamp(m_options.kinds, 3, 8);
    m_options.startRows = std::clamp(m_options.startRows, 1, 9);
    m_options.shotsPerDrop = std::max(1, m_options.shotsPerDrop);
    // A zero xorshift state stays zero forever, so it is forced to 1.
    if (m_rng == 0) m_rng = 1;
    StartRound();
    m_screen = Screen::Start;
}

uint32_t PracticeGame::Random() {
    // xorshift32: small, fast and the same on every target.
    m_rng ^= m_rng << 13;
    m_rng ^= m_rng >> 17;
    m_rng ^= m_rng << 5;
    return m_rng;
}

// A comet comes with a 1 in 16 chance, but never before the first shot of the whole game, since
// m_shots is not reset between rounds.
int PracticeGame::RandomKind(bool fromBoard) {
    if (m_shots > 0 && Random() % 16 == 0) return kCometKind;
    if (fromBoard) {
        // Indexed by kind 1..9, hence size 10.
        std::array<bool, 10> present{};
        int count = 0;
        for (const auto& row : m_grid)
            for (int kind : row)
                if (kind != 0 && !present[kind]) {
                    present[kind] = true;
                    ++count;
                }
        // Picks evenly among the kinds still on the board by counting down to the pick-th present
        // kind, in ascending order. Example: with {2, 5, 7} present and pick 1, kind 2 brings pick
        // to 0 and kind 5 is returned.
        if (count > 0) {
            int pick = static_cast<int>(Random() % static_cast<uint32_t>(count));
            for (int kind = 1; kind <= 9; ++kind)
                if (present[kind] && pick-- == 0) return kind;
        }
    }
    // Used when the board is empty or fromBoard is false: draws from the first m_options.kinds
    // entries of the round's shuffled set.
    return m_kindSet[Random() % static_cast<uint32_t>(m_options.kinds)];
}

void PracticeGame::StartRound() {
    // Fisher-Yates shuffle. Only the first m_options.kinds entries are ever drawn from, so the
    // shuffle decides which colours the round uses.
    std::array<int, 8> kinds{1, 2, 3, 4, 5, 6, 7, 8};
    for (int i = 7; i > 0; --i) std::swap(kinds[i], kinds[Random() % static_cast<uint32_t>(i + 1)]);
    m_kindSet = kinds;
    for (auto& row : m_grid) row.fill(0);
    m_evenRowsShifted = false;
    for (int i = 0; i < m_options.startRows; ++i)
        for (int j = 0; j < kColumns; ++j) m_grid[i][j] = m_kindSet[Random() % static_cast<uint32_t>(m_options.kinds)];
    // Score and round tokens reset here, while m_tokens, m_rounds, m_shots and m_time carry over
    // between rounds.
    m_score = 0;
    m_roundTokens = 0;
    m_shotsSinceDrop = 0;
    m_cleared = false;
    m_effects.clear();
    m_flight = {};
    m_aimX = 0;
    m_aimY = -1;
    // Drawn after the board is filled so both match colours on it.
    m_launcher = RandomKind(true);
    m_next = RandomKind(true);
    m_screen = Screen::Play;
}

int PracticeGame::PieceCount() const {
    int count = 0;
    for (const auto& row : m_grid)
        for (int kind : row) count += kind != 0;
    return count;
}

// Each screen accepts clicks only in its own region and ignores the rest. RoundOver moves on to
// Bonus, and only the Bonus arrow starts the next round.
void PracticeGame::Click(int x, int y) {
    switch (m_screen) {
        case Screen::Start:
            if (kSideButtonRegion.Contains(x, y)) m_screen = Screen::Play;
            break;
        case Screen::Play:
            // Any aim point above the launcher counts, as in the browser game: above the playfield (a bank
            // shot planned high on a wall) or low beside the launcher.
            if (x >= kPlayfield.x1 && x <= kPlayfield.x2 && y >= 0 && y < kLauncherY) Fire(x, y);
            break;
        case Screen::RoundOver:
            if (kRoundOverRegion.Contains(x, y) || kPlayAgainButton.Contains(x, y)) m_screen = Screen::Bonus;
            break;
        case Screen::Bonus:
            if (kArrowButtonRegion.Contains(x, y)) StartRound();
            break;
    }
}

void PracticeGame::KeyDown(int virtualKey) {
    // Swapping also works while a shot flies, because the flying kind was already copied into
    // m_flight.
    if (virtualKey == kSpaceKey && m_screen == Screen::Play) std::swap(m_launcher, m_next);
}

// Gives up to six hex neighbours: left and right in the same row, plus two in each adjacent row.
// Those are columns j and j+1 when this row is shifted, and j-1 and j otherwise; cells off the
// grid are left out.
std::vector<PracticeGame::Cell> PracticeGame::Neighbours(int row, int column) const {
    std::vector<Cell> out;
    auto add = [&](int i, int j) {
        if (i >= 0 && i < kRows && j >= 0 && j < kColumns) out.push_back({i, j});
    };
    add(row, column - 1);
    add(row, column + 1);
    const int lo = Shifted(row) ? column : column - 1;
    for (int i : {row - 1, row + 1}) {
        add(i, lo);
        add(i, lo + 1);
    }
    return out;
}

// Chooses the empty cell nearest to (x, y) by centre distance that can hold a piece: any row-0
// cell, or a cell touching an occupied one. Row kRows is a virtual row below the grid; landing
// there makes Land end the round. out is written only when found is set.
bool PracticeGame::SnapCell(float x, float y, Cell& out) const {
    float best = 1e30f;
    bool found = false;
    for (int i = 0; i <= kRows; ++i) {
        for (int j = 0; j < kColumns; ++j) {
            if (i < kRows && m_grid[i][j] != 0) continue;
            bool supported = i == 0;
            if (i < kRows) {
                for (const Cell& n : Neighbours(i, j)) supported = supported || m_grid[n.row][n.column] != 0;
            } else {
                // The row below the bottom line: only where the ball hangs from a bottom-row piece.
                const int lo = Shifted(kRows) ? j : j - 1;
                for (int k : {lo, lo + 1})
                    supported = supported || (k >= 0 && k < kColumns && m_grid[kRows - 1][k] != 0);
            }
            if (!supported) continue;
            const float d = Dist2(x, y, static_cast<float>(CellCentreX(i, j, m_evenRowsShifted)),
                                  static_cast<float>(CellCentreY(i)));
            if (d < best) {
                best = d;
                out = {i, j};
                found = true;
            }
        }
    }
    return found;
}

void PracticeGame::Fire(int x, int y) {
    if (m_flight.active || m_launcher == 0) return;
    float dx = static_cast<float>(x - kLauncherX);
    float dy = static_cast<float>(y - kLauncherY);
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len < 1.0f) return;
    dx /= len;
    dy /= len;
    // Clamps near-horizontal aims so the shot always climbs at least 0.12 per unit of travel, then
    // rebuilds dx to keep a unit vector on the same side. Example: dx 1, dy 0 becomes dy -0.12, dx
    // 0.9928.
    if (dy > -0.12f) {
        dy = -0.12f;
        dx = (dx < 0 ? -1.0f : 1.0f) * std::sqrt(1.0f - dy * dy);
    }
    m_aimX = dx;
    m_aimY = dy;

    const bool comet = m_launcher == kCometKind;
    float px = static_cast<float>(kLauncherX), py = static_cast<float>(kLauncherY);
    // m_path holds flat x, y pairs: the start, one point per wall bounce, and the end.
    m_path.assign({px, py});
    m_burned.clear();
    // A shot stops once it reaches the top row's centre height, even with nothing to hit.
    const float top = static_cast<float>(CellCentreY(0));
    for (int step = 0; step < 20000; ++step) {
        px += dx * kStep;
        py += dy * kStep;
        // Reflects the overshoot back inside and records the bounce at the wall's x with this
        // step's y.
        if (px < kWallMinX || px > kWallMaxX) {
            const float wall = px < kWallMinX ? kWallMinX : kWallMaxX;
            px = 2 * wall - px;
            dx = -dx;
            m_path.push_back(wall);
            m_path.push_back(py);
        }
        bool stop = py <= top;
        // Only rows within kCollide vertically can hold a cell near enough to matter.
        for (int i = 0; i < kRows && !stop; ++i) {
            const float cy = static_cast<float>(CellCentreY(i));
            if (std::fabs(cy - py) > kCollide) continue;
            for (int j = 0; j < kColumns; ++j) {
                if (m_grid[i][j] == 0) continue;
                const float d2 = Dist2(px, py, static_cast<float>(CellCentreX(i, j, m_evenRowsShifted)), cy);
                // A comet never stops on pieces; it records each cell within kBurn once and flies
                // on to the top.
                if (comet) {
                    if (d2 < kBurn * kBurn && std::none_of(m_burned.begin(), m_burned.end(),
                                                           [&](const Cell& c) { return c.row == i && c.column == j; }))
                        m_burned.push_back({i, j});
                } else if (d2 < kCollide * kCollide) {
                    stop = true;
                    break;
                }
            }
        }
        if (stop) break;
    }
    m_path.push_back(px);
    m_path.push_back(py);
    m_pathLength = 0;
    // Sums the polyline's segment lengths; Advance compares the distance flown against this total.
    for (std::size_t k = 2; k + 1 < m_path.size(); k += 2)
        m_pathLength += std::sqrt(Dist2(m_path[k - 2], m_path[k - 1], m_path[k], m_path[k + 1]));
    // The landing cell is fixed now, against the current grid. The grid does not change before
    // Land, because Fire refuses a second shot while one is flying. Comets never land on the grid.
    m_landOnGrid = !comet && SnapCell(px, py, m_landCell);
    m_flown = 0;
    // The flight starts at the launcher with the launcher's kind. Then the queue moves on: next
    // becomes the launcher and a fresh next is drawn.
    m_flight = {true, static_cast<float>(kLauncherX), static_cast<float>(kLauncherY), m_launcher};
    m_launcher = m_next;
    m_next = RandomKind(true);
    ++m_shots;
}

// Flood-fills the same-kind cells connected to the given one. With fewer than three, the grid is
// left alone and 0 is returned, so the landed piece stays. Otherwise each cell is cleared with a
// Pop effect and the count is returned.
int PracticeGame::PopGroup(int row, int column) {
    const int kind = m_grid[row][column];
    std::vector<Cell> group{{row, column}};
    std::array<std::array<bool, kColumns>, kRows> seen{};
    seen[row][column] = true;
    for (std::size_t k = 0; k < group.size(); ++k)
        for (const Cell& n : Neighbours(group[k].row, group[k].column))
            if (!seen[n.row][n.column] && m_grid[n.row][n.column] == kind) {
                seen[n.row][n.column] = true;
                group.push_back(n);
            }
    if (group.size() < 3) return 0;
    for (const Cell& c : group) {
        m_effects.push_back({Effect::Type::Pop, static_cast<float>(CellCentreX(c.row, c.column, m_evenRowsShifted)),
                             static_cast<float>(CellCentreY(c.row)), kind, 0});
        m_grid[c.row][c.column] = 0;
    }
    return static_cast<int>(group.size());
}

// Marks every piece reachable from an occupied row-0 cell through occupied neighbours; each
// unmarked piece falls, gets a Fall effect and is counted.
int PracticeGame::DropFloating() {
    std::array<std::array<bool, kColumns>, kRows> held{};
    std::vector<Cell> queue;
    for (int j = 0; j < kColumns; ++j)
        if (m_grid[0][j] != 0) {
            held[0][j] = true;
            queue.push_back({0, j});
        }
    for (std::size_t k = 0; k < queue.size(); ++k)
        for (const Cell& n : Neighbours(queue[k].row, queue[k].column))
            if (!held[n.row][n.column] && m_grid[n.row][n.column] != 0) {
                held[n.row][n.column] = true;
                queue.push_back(n);
            }
    int dropped = 0;
    for (int i = 0; i < kRows; ++i)
        for (int j = 0; j < kColumns; ++j)
            if (m_grid[i][j] != 0 && !held[i][j]) {
                m_effects.push_back({Effect::Type::Fall, static_cast<float>(CellCentreX(i, j, m_evenRowsShifted)),
                                     static_cast<float>(CellCentreY(i)), m_grid[i][j], 0});
                m_grid[i][j] = 0;
                ++dropped;
            }
    return dropped;
}

// Clears the flight first, so EndRound and the steps below see no shot in flight.
void PracticeGame::Land() {
    const int kind = m_flight.kind;
    m_flight = {};
    // Comet: each burned cell scores 15 and becomes a Blast effect of whatever kind sits there
    // now, then pieces left hanging drop at 20 each.
    if (kind == kCometKind) {
        for (const Cell& c : m_burned) {
            m_effects.push_back({Effect::Type::Blast,
                                 static_cast<float>(CellCentreX(c.row, c.column, m_evenRowsShifted)),
                                 static_cast<float>(CellCentreY(c.row)), m_grid[c.row][c.column], 0});
            m_grid[c.row][c.column] = 0;
        }
        m_score += 15 * static_cast<int>(m_burned.size());
        m_score += 20 * DropFloating();
    } else if (m_landOnGrid) {
        // Landing in the virtual row below the grid loses the round.
        if (m_landCell.row >= kRows) {
            EndRound(false);
            return;
        }
        m_grid[m_landCell.row][m_landCell.column] = kind;
        const int popped = PopGroup(m_landCell.row, m_landCell.column);
        // Drops are checked only after a pop. Example: popping 4 pieces that frees 2 more scores
        // 40 + 40 = 80.
        if (popped > 0) m_score += 10 * popped + 20 * DropFloating();
    }
    // A piece with no landing cell is just discarded. A cleared board wins before the ceiling
    // counter advances.
    if (PieceCount() == 0) {
        EndRound(true);
        return;
    }
    // Every shot that did not end the round counts toward the next ceiling push.
    if (++m_shotsSinceDrop >= m_options.shotsPerDrop) PushCeiling();
}

// A piece in the bottom row cannot move down, so any piece there loses the round instead.
// Otherwise rows are copied from the bottom up, so no row is overwritten before it is copied.
void PracticeGame::PushCeiling() {
    for (int j = 0; j < kColumns; ++j)
        if (m_grid[kRows - 1][j] != 0) {
            EndRound(false);
            return;
        }
    for (int i = kRows - 1; i > 0; --i) m_grid[i] = m_grid[i - 1];
    // Row i keeps its pieces' x as it becomes row i + 1, so the shift pattern flips.
    m_evenRowsShifted = !m_evenRowsShifted;
    // Live effects move 32 px down along with the rows.
    for (Effect& e : m_effects) e.y += 32.0f;
    // The new top row is filled from the round's kind set, not from the colours on the board.
    for (int j = 0; j < kColumns; ++j) m_grid[0][j] = m_kindSet[Random() % static_cast<uint32_t>(m_options.kinds)];
    m_shotsSinceDrop = 0;
}

void PracticeGame::EndRound(bool cleared) {
    m_cleared = cleared;
    // The clear bonus is added before tokens are worked out, so it counts in score / 300. Example:
    // a cleared board at score 740 becomes 1240, giving 1 + 4 + 3 = 8 tokens.
    if (cleared) m_score += 500;
    m_roundTokens = 1 + m_score / 300 + (cleared ? 3 : 0);
    // m_tokens is the total over all rounds.
    m_tokens += m_roundTokens;
    ++m_rounds;
    m_flight = {};
    m_screen = Screen::RoundOver;
}

// Steps of zero or less are ignored. Distance flown grows by 1.8 px per ms, so 16 ms adds 28.8 px.
// Effects that Land creates during this call also age by this step. Falls expire at kFallMs, and
// pops and blasts at kPopMs.
void PracticeGame::Advance(int milliseconds) {
    if (milliseconds <= 0) return;
    m_time += static_cast<uint32_t>(milliseconds);
    if (m_flight.active) {
        m_flown += kShotSpeed * static_cast<float>(milliseconds);
        if (m_flown >= m_pathLength)
            Land();
        else
            MoveFlight();
    }
    for (Effect& e : m_effects) e.ageMs += milliseconds;
    std::erase_if(m_effects,
                  [](const Effect& e) { return e.ageMs >= (e.type == Effect::Type::Fall ? kFallMs : kPopMs); });
}

// Walks the path, subtracting whole segment lengths until the remaining distance fits inside one
// segment, then interpolates along it. The last segment clamps t to 1, and a zero-length segment
// counts as finished.
void PracticeGame::MoveFlight() {
    float left = m_flown;
    for (std::size_t k = 2; k + 1 < m_path.size(); k += 2) {
        const float seg = std::sqrt(Dist2(m_path[k - 2], m_path[k - 1], m_path[k], m_path[k + 1]));
        if (left <= seg || k + 3 >= m_path.size()) {
            const float t = seg > 0 ? std::min(1.0f, left / seg) : 1.0f;
            m_flight.x = m_path[k - 2] + (m_path[k] - m_path[k - 2]) * t;
            m_flight.y = m_path[k - 1] + (m_path[k + 1] - m_path[k - 1]) * t;
            return;
        }
        left -= seg;
    }
}

}  // namespace practice
