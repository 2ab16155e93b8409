/*
 * Pins down the board questions the shot search relies on, each checked against small hand-placed
 * boards with known answers. Pieces in a row sit 33 pixels apart and rows 32 apart, with every
 * other row shifted by 16 or 17, so the cases place pieces just inside and just outside one grid
 * step. GroupSize and AreConnected are expected to follow chains of same-kind, unflagged pieces.
 * IsPathClear is expected to block only pieces between launcher and aim within the clearance.
 * LowestPiece, CountPieces and MirrorBoard are checked on their edge cases. Each table row carries
 * a name that is printed when it fails.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TestBoards.h"
#include "engine/Engine.h"
#include "engine/ShotSearch.h"

namespace {

// start is where counting begins and need not be one of pieces; expected includes start itself.
struct GroupCase {
    const char* name;
    std::vector<Ball> pieces;
    Ball start;
    int32_t expected;
};

// The cases draw the line for one grid step: (16, 32) and (-17, 32) are about 35.8 apart and join,
// while (49, 32) and (0, 64) do not. The far-end-first chain expects 4 whatever the list order, so
// the count has to keep going until no further piece joins. A start missing from the list still
// counts as one, plus the piece 33 to its right.
TEST(GroupSize, CountsSameKindPiecesOneGridStepApart) {
    const GroupCase cases[] = {
        {"lonely piece", {Ball(100, 100, 1), Ball(133, 100, 2)}, Ball(100, 100, 1), 1},
        {"row of three from the left", {Ball(100, 100, 1), Ball(133, 100, 1), Ball(166, 100, 1)}, Ball(100, 100, 1), 3},
        {"row of three from the middle",
         {Ball(100, 100, 1), Ball(133, 100, 1), Ball(166, 100, 1)},
         Ball(133, 100, 1),
         3},
        {"other kind in the middle splits the row",
         {Ball(100, 100, 1), Ball(133, 100, 2), Ball(166, 100, 1)},
         Ball(100, 100, 1),
         1},
        {"diagonal 16 across rows", {Ball(100, 100, 1), Ball(116, 132, 1)}, Ball(100, 100, 1), 2},
        {"diagonal 17 across rows", {Ball(100, 100, 1), Ball(83, 132, 1)}, Ball(100, 100, 1), 2},
        {"49 apart across rows is not adjacent", {Ball(100, 100, 1), Ball(149, 132, 1)}, Ball(100, 100, 1), 1},
        {"two rows apart is not adjacent", {Ball(100, 100, 1), Ball(100, 164, 1)}, Ball(100, 100, 1), 1},
        {"chain listed far end first needs another sweep",
         {Ball(199, 100, 1), Ball(166, 100, 1), Ball(133, 100, 1), Ball(100, 100, 1)},
         Ball(100, 100, 1),
         4},
        {"start outside the list still counts itself", {Ball(133, 100, 1)}, Ball(100, 100, 1), 2},
    };
    for (const GroupCase& c : cases) {
        EXPECT_EQ(Engine::GroupSize(c.start, c.pieces), c.expected) << c.name;
    }
}

// Flagging the middle piece cuts the row of three, so the left piece counts only itself even
// though the right one is two steps away.
TEST(GroupSize, FlaggedPiecesDoNotJoin) {
    std::vector<Ball> pieces{Ball(100, 100, 1), Ball(133, 100, 1), Ball(166, 100, 1)};
    pieces[1].flag = 1;
    EXPECT_EQ(Engine::GroupSize(pieces[0], pieces), 1);
}

// AreConnected(target, piece, pieces) holds for the target itself and for pieces in its group. It
// fails for a touching piece of another kind, and for a piece of the same kind cut off by one of
// another kind.
TEST(AreConnected, FollowsTheTargetsGroupOnly) {
    const std::vector<Ball> pieces{Ball(100, 100, 1), Ball(133, 100, 1), Ball(166, 100, 2), Ball(199, 100, 1)};
    EXPECT_TRUE(Engine::AreConnected(pieces[0], pieces[0], pieces)) << "itself";
    EXPECT_TRUE(Engine::AreConnected(pieces[0], pieces[1], pieces)) << "neighbour";
    EXPECT_FALSE(Engine::AreConnected(pieces[1], pieces[2], pieces)) << "touching but another kind";
    EXPECT_FALSE(Engine::AreConnected(pieces[0], pieces[3], pieces)) << "same kind beyond a gap";
}

// aim is the point shot at from the launcher; clearance is the distance from that line within
// which a piece blocks; expected is true when nothing blocks.
struct PathCase {
    const char* name;
    BoardPoint aim;
    std::vector<Ball> pieces;
    float clearance;
    bool expected;
};

// The launcher is at (200, 500). For aim (200, 130) the line is vertical, so a piece at x 226 is
// 26 away: it blocks at 26.5 and also at exactly 26. For aim (100, 400) the line is y = x + 300.
// Pieces at (80, 400) and (120, 400) both lie 20 / sqrt(2) ≈ 14.1 from it. Only the one between
// the aim and the launcher in x blocks. Same-kind pieces at y 268 and 300 are not joined to the
// target at y 100, so they block like any other.
TEST(IsPathClear, BlocksOnlyPiecesOnTheWayWithinClearance) {
    const Ball launch(200, 500, 1);
    const Ball target(200, 100, 1);
    const PathCase cases[] = {
        {"vertical line, piece 26 pixels aside blocks at 26.5", {200, 130}, {target, Ball(226, 300, 2)}, 26.5f, false},
        {"vertical line, piece 27 pixels aside passes at 26.5", {200, 130}, {target, Ball(227, 300, 2)}, 26.5f, true},
        {"piece exactly at the clearance counts as in the path", {200, 130}, {target, Ball(226, 300, 2)}, 26.0f, false},
        {"piece higher than aim and launcher never blocks", {200, 130}, {target, Ball(200, 50, 2)}, 26.5f, true},
        {"piece on the aim row beyond the aim never blocks", {100, 400}, {target, Ball(80, 400, 2)}, 26.5f, true},
        {"piece on the aim row nearer the launcher is tested", {100, 400}, {target, Ball(120, 400, 2)}, 26.5f, false},
        {"same kind but not joined to the target blocks",
         {200, 130},
         {target, Ball(200, 300, 1), Ball(200, 268, 1)},
         26.5f,
         false},
        {"kind 0 is ignored", {200, 130}, {target, Ball(200, 300, 0)}, 26.5f, true},
        {"piece at the aim point is ignored", {200, 300}, {target, Ball(200, 300, 2)}, 26.5f, true},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(Engine::IsPathClear(c.aim, launch, c.pieces, c.clearance, target), c.expected) << c.name;
    }
}

// (216, 132) and (200, 164) join the target at (200, 100). (200, 164) lies right on the vertical
// line and (216, 132) only 16 from it, yet the path counts as clear because they belong to the
// target's own group.
TEST(IsPathClear, TargetsOwnGroupLetsTheShotThrough) {
    const Ball launch(200, 500, 1);
    const std::vector<Ball> pieces{Ball(200, 100, 1), Ball(216, 132, 1), Ball(200, 164, 1)};
    EXPECT_TRUE(Engine::IsPathClear({200, 90}, launch, pieces, 26.5f, pieces[0]));
}

// The piece with the largest y wins, and of two at y 80 the first listed wins. Kind 0 is skipped,
// so (20, 90) loses to (10, 50). An empty list gives kNoPoint.
TEST(LowestPiece, LargestYFirstInListOrder) {
    EXPECT_EQ(Engine::LowestPiece({}), kNoPoint);
    EXPECT_EQ(Engine::LowestPiece({Ball(10, 50, 1), Ball(20, 80, 2), Ball(30, 80, 3)}), (BoardPoint{20, 80}));
    EXPECT_EQ(Engine::LowestPiece({Ball(10, 50, 1), Ball(20, 90, 0)}), (BoardPoint{10, 50}));
}

// Of kinds 1, 0 and 9 only two are expected to count.
TEST(CountPieces, IgnoresUnrecognisedPieces) {
    EXPECT_EQ(Engine::CountPieces({Ball(1, 1, 1), Ball(2, 2, 0), Ball(3, 3, 9)}), 2);
}

// Mirroring about the left wall maps x to 2 * wall - x and keeps y and kind. Doing it twice
// restores every centre, and since distances between pieces are unchanged, every piece keeps its
// group size.
TEST(MirrorBoard, TwiceGivesBackTheBoardAndKeepsGroups) {
    const std::vector<Ball> pieces = testboards::FromRows({"112233445", "1.22.3..5"});
    const std::vector<Ball> once = Engine::MirrorBoard(pieces, testboards::kLeftWall);
    const std::vector<Ball> twice = Engine::MirrorBoard(once, testboards::kLeftWall);
    ASSERT_EQ(twice.size(), pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(once[i].x, 2 * testboards::kLeftWall - pieces[i].x);
        EXPECT_EQ(once[i].y, pieces[i].y);
        EXPECT_EQ(twice[i].Centre(), pieces[i].Centre());
        EXPECT_EQ(twice[i].kind, pieces[i].kind);
        EXPECT_EQ(Engine::GroupSize(once[i], once), Engine::GroupSize(pieces[i], pieces));
    }
}

}  // namespace
