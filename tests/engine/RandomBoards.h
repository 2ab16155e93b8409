/*
 * Builds random boards from a seed so two shot searches can be compared on many cases. Next places
 * a launcher, walls and a bank limit around a random anchor. It fills up to 12 rows of 9 columns
 * in one of five fill patterns. Then, by chance, it adds pieces at a clearance distance from a
 * candidate aim line, and oddities no real reader yields. All randomness comes from one
 * mt19937_64, so a seed replays the same boards as long as the standard library's distributions
 * are the same. Board::Describe prints a board in full so a failing case can be rebuilt by hand.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Ball.h"
#include "engine/Geometry.h"

// Random boards for comparing two shot searches: game-like grids of every density and fill
// pattern, odd geometry, and pieces placed right at the clearance distances where single-precision
// rounding decides.
namespace randomboards {

// current is the piece being shot, placed at the launcher; pieces with a nonzero flag are marked
// ",f" in Describe.
struct Board {
    std::vector<Ball> pieces;
    Ball current;
    int32_t leftWallX = 0;
    int32_t rightWallX = 0;
    int32_t bankLimitY = 0;

    std::string Describe() const {
        std::ostringstream out;
        out << "current " << current.x << "," << current.y << " kind " << current.kind << "; walls " << leftWallX << " "
            << rightWallX << "; bank limit " << bankLimitY << "; pieces";
        for (const Ball& q : pieces) {
            out << " (" << q.x << "," << q.y << "," << q.kind << (q.flag != 0 ? ",f" : "") << ")";
        }
        return out.str();
    }
};

class Generator {
public:
    explicit Generator(uint64_t seed) : rng_(seed) {}

    // Everything is laid out from the anchor (ax, ay). With ax 1000 and ay 800, the launcher is at
    // (885, 781) and the walls at 730 and 1049. Column 0 is at x 750, column 8 at 1014 (1030 when
    // the row is shifted), and row 0 at y 368.
    Board Next() {
        Board b;
        const int32_t ax = Uniform(280, 1900);
        const int32_t ay = Uniform(440, 1100);
        b.current = Ball(ax - 115, ay - 19, 0);
        b.leftWallX = ax - 270;
        b.rightWallX = ax + 49;
        b.bankLimitY = ay - 55;
        // A quarter of boards move the bank limit anywhere from 480 above to 40 below the anchor's
        // y, so the limit can lie below the launcher.
        if (Chance(0.25)) {
            b.bankLimitY = Uniform(ay - 480, ay + 40);
        }
        // Each wall moves on its own, so the board is no longer centred between them.
        if (Chance(0.15)) {
            b.leftWallX += Uniform(-40, 40);
            b.rightWallX += Uniform(-40, 40);
        }

        const int rows = Chance(0.6) ? 12 : Uniform(0, 12);
        const bool oddRowsShifted = Chance(0.8);
        // 1.0 is listed twice, so full rows are drawn twice as often as each other density.
        const double density = Pick<double>({0.05, 0.2, 0.4, 0.7, 0.9, 1.0, 1.0});
        const int kinds = Pick<int>({1, 2, 3, 4, 6, 8, 9});
        // Patterns: 0 plain random, 1 thinning downwards, 2 copying neighbours into clusters, 3
        // fixed stripes, 4 the launcher's kind only at the sides.
        const int pattern = Uniform(0, 4);
        // Mostly a kind the board holds, sometimes one it lacks or the special one.
        b.current.kind = Chance(0.7) ? Uniform(1, kinds) : Kind();
        std::vector<std::vector<int32_t>> grid(12, std::vector<int32_t>(9, 0));
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < 9; ++c) {
                // With pattern 1 the chance falls by 0.08 a row and stops at zero: density 0.4
                // leaves row 5 empty.
                if (!Chance(pattern == 1 ? std::max(0.0, density - 0.08 * r) : density)) {
                    continue;
                }
                grid[r][c] = 1 + Uniform(0, kinds - 1);
                // Clusters: pieces often copy a neighbour above or to the left, as the game's do.
                if (pattern == 2 && Chance(0.6)) {
                    if (c > 0 && grid[r][c - 1] != 0 && Chance(0.5)) {
                        grid[r][c] = grid[r][c - 1];
                    } else if (r > 0 && grid[r - 1][c] != 0) {
                        grid[r][c] = grid[r - 1][c];
                    }
                }
                if (pattern == 3) {
                    // Here the kind depends only on the cell, in blocks of two rows by three
                    // columns; the random draw above only decides whether the cell is filled.
                    grid[r][c] = 1 + (r / 2 + c / 3) % kinds;
                }
                // Pockets by the walls: the launcher's kind only at the sides, often reachable off a
                // wall alone.
                if (pattern == 4) {
                    // Side columns are 0, 1, 7 and 8.
                    const bool side = c < 2 || c > 6;
                    if (grid[r][c] == b.current.kind && !side) {
                        // k % 8 + 1 never equals k for kinds 1 to 9 (8 becomes 1, 9 becomes 2),
                        // though it may be a kind the rest of the board lacks.
                        grid[r][c] = b.current.kind % 8 + 1;
                    }
                    if (side && r < 6 && Chance(0.3)) {
                        grid[r][c] = b.current.kind;
                    }
                }
            }
        }
        for (int r = 0; r < 12; ++r) {
            for (int c = 0; c < 9; ++c) {
                if (grid[r][c] == 0) {
                    continue;
                }
                // With oddRowsShifted false, the even rows shift instead, so both row phases get
                // tested.
                const bool shifted = (r % 2 == 1) == oddRowsShifted;
                b.pieces.emplace_back(ax - 250 + 33 * c + (shifted ? 16 : 0), ay - 432 + 32 * r, grid[r][c]);
            }
        }

        // Edge pieces come before oddities, so oddities can also land on them.
        if (Chance(0.3)) {
            AddEdgePieces(b);
        }
        if (Chance(0.1)) {
            Oddities(b);
        }
        return b;
    }

private:
    // Both bounds are included.
    int32_t Uniform(int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng_); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    template <typename T>
    T Pick(std::initializer_list<T> values) {
        // Each listed value is equally likely, so repeated values weigh more.
        return *(values.begin() + Uniform(0, static_cast<int32_t>(values.size()) - 1));
    }
    int32_t Kind() { return Chance(0.05) ? 9 : Uniform(1, 8); }

    // Pieces whose distance from some candidate line lies within a few hundredths of a clearance,
    // where the rounded "less or near" test tips either way.
    void AddEdgePieces(Board& b) {
        // Each edge piece picks a target and aims near its x, or at its mirror image across a wall
        // as a bank shot would. It then lays a point at fraction t of the way from the aim to the
        // launcher, offset sideways by the chosen clearance. The .01 clearances sit just past the
        // plain ones.
        const BoardPoint launch = b.current.Centre();
        const int count = Uniform(1, 6);
        for (int n = 0; n < count && !b.pieces.empty(); ++n) {
            const Ball& target =
                b.pieces[static_cast<std::size_t>(Uniform(0, static_cast<int32_t>(b.pieces.size()) - 1))];
            BoardPoint aim{target.x + Uniform(-12, 12), target.y};
            if (Chance(0.3)) {
                const int32_t wall = Chance(0.5) ? b.leftWallX : b.rightWallX;
                aim = {2 * wall - target.x + Uniform(-21, 21), target.y};
            }
            const double clearance = Pick<double>({25.5, 26.0, 26.5, 28.5, 25.51, 26.01, 26.51, 28.51});
            const double dx = launch.x - aim.x;
            const double dy = launch.y - aim.y;
            const double len = std::hypot(dx, dy);
            // An aim on the launcher's own centre gives no direction to measure from.
            if (len < 1.0) {
                continue;
            }
            const double t = std::uniform_real_distribution<double>(0.05, 0.95)(rng_);
            const double side = Chance(0.5) ? 1.0 : -1.0;
            // (-dy, dx) / len is the unit normal of the aim-to-launcher line, so the point lies
            // exactly one clearance aside before rounding.
            const double px = aim.x + t * dx + side * clearance * -dy / len;
            const double py = aim.y + t * dy + side * clearance * dx / len;
            // The nearest integer point with the smallest gap to the clearance.
            BoardPoint best{static_cast<int32_t>(std::lround(px)), static_cast<int32_t>(std::lround(py))};
            double bestGap = 1e9;
            for (int32_t ox = -2; ox <= 2; ++ox) {
                for (int32_t oy = -2; oy <= 2; ++oy) {
                    const BoardPoint q{static_cast<int32_t>(std::lround(px)) + ox,
                                       static_cast<int32_t>(std::lround(py)) + oy};
                    // The cross product over the length gives the exact distance in double
                    // precision; of the 25 nearby integer points, the one closest to the clearance
                    // is kept.
                    const double d = std::fabs(dx * (q.y - aim.y) - dy * (q.x - aim.x)) / len;
                    if (std::fabs(d - clearance) < bestGap) {
                        bestGap = std::fabs(d - clearance);
                        best = q;
                    }
                }
            }
            // Half the time y is moved to the target's row or up to three rows below it, so the
            // piece no longer sits on the measured spot and may fall off the grid rows.
            if (Chance(0.5)) {
                best.y = target.y + 32 * Uniform(0, 3);
            }
            // The insert position includes the end; random positions make list order vary, which
            // decides ties.
            b.pieces.insert(b.pieces.begin() + Uniform(0, static_cast<int32_t>(b.pieces.size())),
                            Ball(best.x, best.y, Kind()));
        }
    }

    // What the reader never produces but the search must still answer alike: flagged pieces,
    // unrecognised kinds, two pieces on one centre, pieces on the launcher's row or below it.
    void Oddities(Board& b) {
        // Each of one to four changes picks one of five: flag a piece, set kind 0, duplicate a
        // centre with the same or another kind, add a piece near the launcher on its row or one
        // row down, or add one on the launcher's own centre.
        const int count = Uniform(1, 4);
        for (int n = 0; n < count && !b.pieces.empty(); ++n) {
            const std::size_t i = static_cast<std::size_t>(Uniform(0, static_cast<int32_t>(b.pieces.size()) - 1));
            switch (Uniform(0, 4)) {
                case 0:
                    b.pieces[i].flag = 1;
                    break;
                case 1:
                    b.pieces[i].kind = 0;
                    break;
                case 2:
                    b.pieces.push_back(Ball(b.pieces[i].x, b.pieces[i].y, Chance(0.5) ? b.pieces[i].kind : Kind()));
                    break;
                case 3:
                    b.pieces.push_back(Ball(b.current.x + Uniform(-60, 60), b.current.y + Uniform(0, 1) * 32, Kind()));
                    break;
                default:
                    b.pieces.push_back(Ball(b.current.x, b.current.y, Kind()));
                    break;
            }
        }
    }

    std::mt19937_64 rng_;
};

}  // namespace randomboards
