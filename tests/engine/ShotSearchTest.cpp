/*
 * Pins down which shot the search chooses on boards built from text rows around a fixed launcher
 * at (485, 481). The cases cover the special kind aiming straight up, an empty board, fallback to
 * the highest reachable piece, the larger group winning, ties broken by distance to the launcher,
 * and bank shots against the bank limit. PullTowardsLauncher's adjustment of the final aim is
 * checked on its own. The last test drives Engine::FindBestShot through the process-wide board and
 * clears its pieces afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestBoards.h"
#include "engine/BoardState.h"
#include "engine/Engine.h"
#include "engine/ShotSearch.h"

namespace {

using testboards::FromRows;
using testboards::kLaunch;
using testboards::Scenario;

// Five full rows, each kind 1 to 5 mostly in pairs.
const std::vector<std::string> kOpening{"112233445", "122334455", "551122334", "455112233", "344551122"};

// Kind 9 aims 300 pixels straight above the launcher whatever the board holds, even with nothing
// on it.
TEST(FindBestShot, SpecialKindAimsStraightUp) {
    for (const auto& rows : {std::vector<std::string>{}, kOpening}) {
        const Scenario s{FromRows(rows), 9};
        EXPECT_EQ(s.Find(), (BoardPoint{kLaunch.x, kLaunch.y - 300})) << rows.size() << " rows";
    }
}

TEST(FindBestShot, EmptyBoardFindsNothing) {
    EXPECT_EQ((Scenario{{}, 1}).Find(), kNoPoint);
}

TEST(FindBestShot, WithoutOwnKindFallsBackToHighestReachablePiece) {
    const Scenario s{FromRows({"....2....", ".........", ".3......."}), 1};
    const ShotChoice choice = s.Search();
    EXPECT_EQ(choice.score, 0.0f);
    EXPECT_EQ(choice.aim, (BoardPoint{482, 68}));
    // dy 413 is in neither table and 2 * (3 / 10) is 0, so half of dx = 3 is taken.
    EXPECT_EQ(s.Find(), (BoardPoint{484, 343}));
}

// The kind-3 piece in row 5 sits below the 2 at (482, 68), between it and the launcher, so the
// fallback moves on to the next highest, the 3 at (383, 132).
TEST(FindBestShot, FallbackSkipsAHighPieceWithoutAFreeLine) {
    const Scenario s{FromRows({"....2....", ".........", ".3.......", ".........", ".........", "....3...."}), 1};
    EXPECT_EQ(s.Search().aim, (BoardPoint{383, 132}));
}

// targetY is 68 + 32 × row of the group aimed at; score is that group's size.
struct GroupChoiceCase {
    const char* name;
    std::vector<std::string> rows;
    float score;
    int32_t targetY;
};

// A triple beats a pair both when it lies in row 4 (y 196) and in row 0 (y 68).
TEST(FindBestShot, LargerGroupWinsWhereverItLies) {
    const GroupChoiceCase cases[] = {
        {"pair high, triple low", {"...11....", ".........", ".........", ".........", "......111"}, 3.0f, 196},
        {"triple high, pair low", {"111......", ".........", ".........", ".........", "......11."}, 3.0f, 68},
    };
    for (const GroupChoiceCase& c : cases) {
        const ShotChoice choice = Scenario{FromRows(c.rows), 1}.Search();
        EXPECT_EQ(choice.score, c.score) << c.name;
        EXPECT_EQ(choice.aim.y, c.targetY) << c.name;
    }
}

// The second board adds a kind-2 piece in row 11 at y 420, only 61 above the launcher's 481. That
// brings the board within 100 pixels, and the lower pair at y 164 is taken over the first-listed
// one at y 68.
TEST(FindBestShot, EqualGroupsPreferTheLowerOneOnlyNearTheLauncher) {
    const GroupChoiceCase cases[] = {
        {"board far from the launcher keeps the first in list order",
         {"11.......", ".........", ".........", "......11."},
         2.0f,
         68},
        {"board within 100 pixels of the launcher takes the lower",
         {"11.......", ".........", ".........", "......11.", ".........", ".........", ".........", ".........",
          ".........", ".........", ".........", "2........"},
         2.0f,
         164},
    };
    for (const GroupChoiceCase& c : cases) {
        const ShotChoice choice = Scenario{FromRows(c.rows), 1}.Search();
        EXPECT_EQ(choice.score, c.score) << c.name;
        EXPECT_EQ(choice.aim.y, c.targetY) << c.name;
    }
}

// The kind-4 pair sits in row 0, and full rows 1 and 4 lie between it and the launcher, so only a
// shot off a wall can reach it.
const std::vector<std::string> kBankOnly{"441235678", ".12356781", ".........", ".........", ".12356781"};

TEST(FindBestShot, BankShotMeetsTheWallAboveTheBankLimit) {
    const ShotChoice choice = Scenario{FromRows(kBankOnly), 4}.Search();
    EXPECT_EQ(choice.score, 2.0f);
    EXPECT_TRUE(choice.aim.x == testboards::kLeftWall || choice.aim.x == testboards::kRightWall) << choice.aim.x;
    EXPECT_LT(choice.aim.y, testboards::kBankLimit);
}

// The unlimited shot meets the left wall at y 154. A limit of 154 excludes it, and the next aim
// meets the wall at 152. A limit of 60 leaves no bank shot at all, so only a fallback with score 0
// and no wall aim remains.
TEST(FindBestShot, BankShotAtOrBelowTheBankLimitIsNotTaken) {
    const ShotChoice unlimited = Scenario{FromRows(kBankOnly), 4}.Search();
    ASSERT_EQ(unlimited.aim, (BoardPoint{testboards::kLeftWall, 154}));
    // The wall contact is a float; a limit equal to its truncation is at or above it, so that shot
    // is out, and the next aim point along meets the wall two pixels higher.
    const ShotChoice limited = Scenario{FromRows(kBankOnly), 4, 154}.Search();
    EXPECT_EQ(limited.score, 2.0f);
    EXPECT_EQ(limited.aim, (BoardPoint{testboards::kLeftWall, 152}));
    const ShotChoice blocked = Scenario{FromRows(kBankOnly), 4, 60}.Search();
    EXPECT_EQ(blocked.score, 0.0f) << "fallback only";
    EXPECT_NE(blocked.aim.x, testboards::kLeftWall);
    EXPECT_NE(blocked.aim.x, testboards::kRightWall);
}

struct PullCase {
    const char* name;
    BoardPoint aim;
    int32_t expectedX;
};

// From the launcher at (485, 481), aim (445, 388) has dy 93 and dx 40, and its x moves 2 closer,
// to 447. y is then LineYAtX along the same line, truncated: 392.65 becomes 392. Each case checks
// y the same way.
TEST(PullTowardsLauncher, MovesAlongTheLineByTheRowsFraction) {
    const PullCase cases[] = {
        {"dy 93, dx 40: f = 19 * 2", {445, 388}, 447},
        {"dy 285 aiming right of the launcher: 10 twentieths", {525, 196}, 505},
        {"dy 285 aiming left of the launcher: 9 twentieths", {445, 196}, 467},
        {"dy off the exact table falls back to rows = 3", {445, 381}, 453},
        {"negative dx truncates toward zero", {524, 388}, 504},
        {"zero from both tables takes half of dx", {475, 388}, 480},
        {"rows beyond the table takes half of dx", {445, -19}, 465},
    };
    for (const PullCase& c : cases) {
        const BoardPoint pulled = PullTowardsLauncher(c.aim, kLaunch);
        EXPECT_EQ(pulled.x, c.expectedX) << c.name;
        EXPECT_EQ(pulled.y, static_cast<int32_t>(LineYAtX(kLaunch, c.aim, c.expectedX))) << c.name;
    }
    EXPECT_EQ(PullTowardsLauncher({445, 388}, kLaunch), (BoardPoint{447, 392}));
}

// An aim straight above the launcher has dx 0 and stays put; so do (485, 388) and a point one
// pixel left of and above the launcher.
TEST(PullTowardsLauncher, LeavesPointsItCannotMove) {
    const BoardPoint unchanged[] = {{kLaunch.x, 200}, {kLaunch.x, 388}, {kLaunch.x - 1, kLaunch.y - 1}};
    for (const BoardPoint& aim : unchanged) {
        EXPECT_EQ(PullTowardsLauncher(aim, kLaunch), aim) << aim.x << "," << aim.y;
    }
}

// Engine::FindBestShot takes no board; it reads the shared Board(), so the test fills it and must
// match the Scenario result for the same rows. Pieces are cleared afterwards so later tests start
// empty; the geometry and currentPiece stay set.
TEST(FindBestShot, EngineReadsTheProcessWideBoard) {
    BoardState& board = Board();
    board.SetGeometry(testboards::kAnchorX, testboards::kAnchorY);
    board.pieces = FromRows(kOpening);
    board.currentPiece = Ball(kLaunch.x, kLaunch.y, 3);
    EXPECT_EQ(Engine::FindBestShot(), (Scenario{FromRows(kOpening), 3}.Find()));
    board.pieces.clear();
}

}  // namespace
