/*
 * Checks each faster piece of the shot search against the slower code it stands in for. LineGauge
 * must give LineDistance and LineYAtX bit for bit. The float line distance must stay far enough
 * from the exact one that deciding by the exact distance away from the clearance is sound.
 * PieceGroups must agree with the flood fill. The fast search and fast finder must match the
 * reference ones on random, hand-made and far-out boards. The random comparison takes its board
 * count and seed from the environment, so a long run needs no rebuild.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "RandomBoards.h"
#include "TestBoards.h"
#include "engine/Engine.h"
#include "engine/Geometry.h"
#include "engine/LineGauge.h"
#include "engine/PieceGroups.h"
#include "engine/ShotFinder.h"
#include "engine/ShotSearch.h"

namespace {

// WENZO_DIFF_BOARDS=1000000 (and WENZO_DIFF_SEED) run the comparison at length by hand.
uint64_t EnvNumber(const char* name, uint64_t fallback) {
    // An unset or empty variable gives the fallback; text without leading digits makes strtoull
    // return 0, which would compare no boards.
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::strtoull(value, nullptr, 10) : fallback;
}

// Every third line has b.x within 3 of a.x, exactly vertical included. Each line is probed at four
// points, and ASSERT_EQ on floats demands identical bits. YAt is only asked of lines that are not
// vertical.
TEST(LineGauge, GivesLineDistanceAndLineYAtXBitForBit) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int32_t> coord(-3000, 3000);
    std::uniform_int_distribution<int32_t> near(-3, 3);
    for (int i = 0; i < 20000; ++i) {
        const BoardPoint a{coord(rng), coord(rng)};
        // Vertical and nearly vertical lines too.
        const BoardPoint b{i % 3 == 0 ? a.x + near(rng) : coord(rng), coord(rng)};
        const LineGauge gauge(a, b);
        for (int j = 0; j < 4; ++j) {
            const BoardPoint p{coord(rng), coord(rng)};
            ASSERT_EQ(gauge.DistanceTo(p), LineDistance(a, b, p))
                << a.x << "," << a.y << " " << b.x << "," << b.y << " " << p.x << "," << p.y;
        }
        if (!gauge.IsVertical()) {
            const int32_t x = coord(rng);
            ASSERT_EQ(gauge.YAt(x), LineYAtX(a, b, x)) << a.x << "," << a.y << " " << b.x << "," << b.y << " " << x;
        }
    }
}

// The fast search decides pieces farther than 0.25 from the clearance by the exact distance; that
// is sound only while the rounded distance errs by far less, for every line and point in the range
// it accepts (mirror images reach three times the range in x).
TEST(LineGauge, RoundedDistanceErrsByFarLessThanAQuarterPixel) {
    // Half the lines are steep, y spans ±65536 and x three times that, as mirrored aims can.
    // Points are placed up to 40 aside and rounded to integers, and any farther than 60 are
    // skipped. The largest gap between the float LineDistance and the double-precision distance
    // must stay under 0.06, well inside 0.25.
    std::mt19937 rng(13);
    constexpr int32_t kRange = 1 << 16;
    std::uniform_int_distribution<int32_t> y(-kRange, kRange);
    std::uniform_int_distribution<int32_t> x(-3 * kRange, 3 * kRange);
    std::uniform_int_distribution<int32_t> steep(-3, 3);
    std::uniform_real_distribution<double> along(0.0, 1.0);
    std::uniform_real_distribution<double> aside(-40.0, 40.0);
    double worst = 0.0;
    for (int i = 0; i < 200000; ++i) {
        const BoardPoint a{x(rng), y(rng)};
        const BoardPoint b{i % 2 == 0 ? a.x + steep(rng) : x(rng), y(rng)};
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double length = std::hypot(dx, dy);
        // Equal end points define no line and would divide by zero.
        if (length == 0.0) {
            continue;
        }
        const double t = along(rng);
        const double off = aside(rng);
        const BoardPoint p{static_cast<int32_t>(std::lround(a.x + t * dx - off * dy / length)),
                           static_cast<int32_t>(std::lround(a.y + t * dy + off * dx / length))};
        const double exact = std::fabs(dx * (p.y - a.y) - dy * (p.x - a.x)) / length;
        if (exact > 60.0) {
            continue;
        }
        worst = std::max(worst, std::fabs(static_cast<double>(LineDistance(a, b, p)) - exact));
    }
    EXPECT_LT(worst, 0.06);
}

// PieceGroups is built once per board and then asked many questions. Starts alternate between a
// piece and an empty spot one row down and one grid step aside, which may touch two groups at
// once. The reach size must equal GroupSize from that start. Whether another piece is joined must
// equal AreConnected.
TEST(PieceGroups, AnswersAsTheFloodFillDoes) {
    randomboards::Generator boards(11);
    std::mt19937 rng(3);
    for (int n = 0; n < 40; ++n) {
        const randomboards::Board b = boards.Next();
        if (b.pieces.empty()) {
            continue;
        }
        const PieceGroups groups(b.pieces);
        std::uniform_int_distribution<std::size_t> anyPiece(0, b.pieces.size() - 1);
        for (int k = 0; k < 12; ++k) {
            const Ball& p = b.pieces[anyPiece(rng)];
            // From a piece, and from an empty spot beside it that may bridge groups.
            const Ball spot(p.x + (rng() % 2 == 0 ? 16 : -17), p.y + 32, p.kind);
            const Ball& start = k % 2 == 0 ? p : spot;
            const PieceGroups::Reach reach = groups.ReachFrom(start.Centre(), start.kind);
            ASSERT_EQ(reach.size, Engine::GroupSize(start, b.pieces)) << b.Describe();
            const std::size_t i = anyPiece(rng);
            const Ball& q = b.pieces[i];
            const bool joined =
                q.kind == start.kind && (q.Centre() == start.Centre() ||
                                         (groups.GroupOfPiece(i) >= 0 && reach.Contains(groups.GroupOfPiece(i))));
            ASSERT_EQ(joined, Engine::AreConnected(start, q, b.pieces)) << b.Describe();
        }
    }
}

// Compares one board; returns a label of what kind of answer it was.
const char* ExpectSameShot(const randomboards::Board& b) {
    const ShotChoice expected = SearchBestShot(b.pieces, b.current, b.leftWallX, b.rightWallX, b.bankLimitY);
    const ShotChoice actual = SearchBestShotFast(b.pieces, b.current, b.leftWallX, b.rightWallX, b.bankLimitY);
    EXPECT_EQ(actual.score, expected.score) << b.Describe();
    EXPECT_EQ(actual.aim, expected.aim) << b.Describe();
    EXPECT_EQ(FindBestShotFast(b.pieces, b.current, b.leftWallX, b.rightWallX, b.bankLimitY),
              FindBestShotReference(b.pieces, b.current, b.leftWallX, b.rightWallX, b.bankLimitY))
        << b.Describe();
    if (expected.aim == kNoPoint) {
        return "nothing";
    }
    if (expected.score == 0.0f) {
        return "fallback";
    }
    return expected.aim.x == b.leftWallX || expected.aim.x == b.rightWallX ? "bank" : "direct";
}

TEST(FastShotSearch, AgreesWithTheReferenceOnRandomBoards) {
    const uint64_t count = EnvNumber("WENZO_DIFF_BOARDS", 60);
    const uint64_t seed = EnvNumber("WENZO_DIFF_SEED", 20261212);
    randomboards::Generator boards(seed);
    std::map<std::string, uint64_t> kinds;
    uint64_t compared = 0;
    // The loop stops at the first failing board, so the printed count shows how far it got.
    for (; compared < count && !HasFailure(); ++compared) {
        ++kinds[ExpectSameShot(boards.Next())];
    }
    std::cout << compared << " boards from seed " << seed << ":";
    for (const auto& [kind, boardsOfKind] : kinds) {
        std::cout << " " << kind << " " << boardsOfKind;
    }
    std::cout << "\n";
}

// The bank-limited case sets the limit to 60 so no bank shot qualifies. The worst case fills all
// 12 rows with kind 1 broken by a few 2s, giving the most pieces and aim points.
TEST(FastShotSearch, AgreesOnHandMadeBoards) {
    using testboards::FromRows;
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int32_t kind;
        int32_t bankLimitY;
    };
    const Case cases[] = {
        {"empty", {}, 1, testboards::kBankLimit},
        {"opening", {"112233445", "122334455", "551122334", "455112233", "344551122"}, 3, testboards::kBankLimit},
        {"bank only", {"441235678", ".12356781", ".........", ".........", ".12356781"}, 4, testboards::kBankLimit},
        {"bank limited", {"441235678", ".12356781", ".........", ".........", ".12356781"}, 4, 60},
        {"fallback",
         {"....2....", ".........", ".3.......", ".........", ".........", "....3...."},
         1,
         testboards::kBankLimit},
        {"worst case",
         {"111111111", "111111111", "111121111", "111111111", "111111111", "112111211", "111111111", "111111111",
          "111121111", "111111111", "111111111", "121111121"},
         1,
         testboards::kBankLimit},
        {"special kind", {"112233445", "122334455"}, 9, testboards::kBankLimit},
    };
    for (const Case& c : cases) {
        randomboards::Board b;
        b.pieces = FromRows(c.rows);
        b.current = Ball(testboards::kLaunch.x, testboards::kLaunch.y, c.kind);
        b.leftWallX = testboards::kLeftWall;
        b.rightWallX = testboards::kRightWall;
        b.bankLimitY = c.bankLimitY;
        // SCOPED_TRACE adds the case name to every failure ExpectSameShot reports.
        SCOPED_TRACE(c.name);
        ExpectSameShot(b);
    }
}

// Near 90000, floats step by 2^-7, so rounding is much coarser here than on a game-sized board.
// Two offset rows of nine pieces, with kinds cycling, must still give the same shot from both
// searches.
TEST(FastShotSearch, FarOutCoordinatesStillAgree) {
    randomboards::Board b;
    b.current = Ball(90000, 90400, 2);
    b.leftWallX = 89800;
    b.rightWallX = 90200;
    b.bankLimitY = 90300;
    for (int c = 0; c < 9; ++c) {
        b.pieces.emplace_back(89850 + 33 * c, 90000, 1 + c % 3);
        b.pieces.emplace_back(89866 + 33 * c, 90032, 1 + c % 2);
    }
    ExpectSameShot(b);
}

}  // namespace
